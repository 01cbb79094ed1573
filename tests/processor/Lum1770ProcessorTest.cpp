/*
 * Builds the loudness meter processor without a host, sets parameters through the undoable setter
 * as a user or host would, and reads back values, texts, undo results, stored settings, alerts and
 * engine state. Parameter values are fractions from 0 to 1, so the tests turn units into fractions
 * by hand: an option index is divided by 1000, a level in dB becomes (dB + 70) / 190, and a window
 * of s seconds becomes (s - 1) / 59. The settings root belongs to the fixture, so processors built
 * one after another in a test share one store.
 */
#include "processor/Lum1770Processor.h"
#include "platform/SettingsStore.h"
#include "processor/Lum1770OptionLists.h"
#include "processor/Lum1770ParameterTable.h"
#include "processor/base/RegistrySettings.h"
#include "support/TempSettingsRoot.h"

#include <gtest/gtest.h>

using namespace lumox;

namespace
{
struct Lum1770ProcessorTest : ::testing::Test
{
    // The order of these two members matters: the settings root is in place before JUCE starts and
    // is destroyed after JUCE has shut down.
    lumox::testing::TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;

    static juce::String standardOf (Lum1770Processor& p)
    {
        return loudnessStandardNames[p.getLoudnessStandardIndex()];
    }
};
} // namespace

TEST_F (Lum1770ProcessorTest, ConstructionBuildsPresetsUserSetsAndDefaults)
{
    // The factory hands over a raw pointer, which the unique_ptr owns from here on. The cast to a
    // reference throws if the type is wrong, so the test fails there instead of going on with a
    // null pointer.
    std::unique_ptr<juce::AudioProcessor> created (createPluginFilter (1));
    auto& p = dynamic_cast<Lum1770Processor&> (*created);
    EXPECT_EQ (p.getName(), "ORVEX Lumox2");
    EXPECT_TRUE (p.isInitialised());
    EXPECT_EQ (p.getReadOnlySetCount(), 27);
    EXPECT_EQ (p.getReadOnlySet (0).name, "EBU R128 LUFS +18");
    EXPECT_EQ (p.getReadOnlySet (26).name, "Sony - Home Based SCE");
    EXPECT_EQ (p.getUserSet (0).name, "User01");
    EXPECT_EQ (p.getUserSet (45).name, "User46");
    EXPECT_EQ (p.getNumPrograms(), 1);
    // After construction the value, its default and the previous value have to agree for each
    // automatable id, so that nothing looks changed before the first edit. The ids run from 0
    // without gaps.
    for (int id = 0; id < p.getAutomatableCount(); ++id)
    {
        const auto& r = p.getParameterRecord (id);
        ASSERT_EQ (r.defaultValue, r.value) << id;
        ASSERT_EQ (r.previous, r.value) << id;
    }
    EXPECT_EQ (p.getParameterName (5), "Scale");
    EXPECT_EQ (p.getParameterText (5), "EBU+18");
    EXPECT_EQ (p.getParameterText (6), "-1dBTP");
    EXPECT_EQ (p.getParameterText (8), "G10 LU");
    EXPECT_EQ (p.getParameterText (65), "3 sec");
    EXPECT_TRUE (p.getParameterName (9107).isEmpty());
    EXPECT_TRUE (p.getParameterKey (9999).isEmpty());
}

TEST_F (Lum1770ProcessorTest, DefaultsAreEbuModeAndPresetsNameTheirStandard)
{
    Lum1770Processor p (7);
    EXPECT_EQ (standardOf (p), "EBU Mode");

    // Id 78 has to survive the load of a factory set while id 10 is overwritten by it. The value
    // before the edit is kept to prove that 0.002 differs from it; otherwise the check would also
    // pass if the load reset id 78.
    const float untouched = p.getParameterValue (78);
    p.setParameterWithUndo (10, 0.3f, true, false, false);
    EXPECT_TRUE (p.parameterSetModified);
    p.setParameterWithUndo (78, 0.002f, true, false, false);
    p.loadReadOnlyParameterSet (1, 0, 90);
    EXPECT_FALSE (p.parameterSetModified);
    EXPECT_EQ (p.getParameterValue (78), 0.002f);
    EXPECT_NE (untouched, 0.002f);
    EXPECT_EQ (p.getParameterValue (10), p.getReadOnlySet (1).values[10]);
    EXPECT_EQ (p.getProgramName (0), p.getReadOnlySet (1).name);
}

TEST_F (Lum1770ProcessorTest, AFactorySetIsOneUndoStepWithTheNameItGave)
{
    Lum1770Processor p (7);
    const juce::String name = p.getProgramName (0);
    const float before = p.getParameterValue (10);
    // Starts a step of its own, so that the single undo below takes back the whole set and nothing
    // made earlier.
    p.beginNewParameterTransaction();
    p.loadReadOnlyParameterSet (1, 0, 90);
    ASSERT_EQ (p.getProgramName (0), p.getReadOnlySet (1).name);
    ASSERT_TRUE (p.undoParameterChange());
    EXPECT_EQ (p.getProgramName (0), name) << "the name comes back with the values";
    EXPECT_EQ (p.getParameterValue (10), before);
    ASSERT_TRUE (p.redoParameterChange());
    EXPECT_EQ (p.getProgramName (0), p.getReadOnlySet (1).name);
}

TEST_F (Lum1770ProcessorTest, ADefaultTheSettingsStoreRefusesIsNotSaved)
{
    Lum1770Processor p (7);
    // The save that succeeds comes first. It shows that the refusal further down is due to the
    // blocked file and not to a settings root that could not be written at all.
    EXPECT_TRUE (p.saveCurrentAsDefault());
    // A folder in the place of the key's values file: no write can replace it.
    const auto values = *platform::SettingsStore::getKeyFile (
        platform::SettingsStore::Root::user, "SOFTWARE\\ORVEX Audio\\" + getProductSettingsKey());
    ASSERT_TRUE (values.deleteFile());
    ASSERT_TRUE (values.createDirectory().wasOk());
    EXPECT_FALSE (p.saveCurrentAsDefault());
}

TEST_F (Lum1770ProcessorTest, EngineFollowsParameters)
{
    Lum1770Processor p (1);
    // The window is set before the preparation. The 10 expected from the gate below is not this
    // window of 1 + 9 = 10 s: it is the relative gate, which the test leaves at its default.
    p.setParameterWithUndo (65, 9.0f / 59.0f, true, false, false);
    p.prepareToPlay (48000.0, 512);
    EXPECT_EQ (p.getEngine().getSampleRate(), 48000.0f);
    EXPECT_EQ (p.getEngine().getRelativeGate(), 10.0f);
}

TEST_F (Lum1770ProcessorTest, GlobalSettingsPersistAcrossProcessors)
{
    const int defaultRoutingId = 9000;
    {
        // The inner scope destroys the first processor before the second is built, so the value
        // can only come back through the settings store.
        Lum1770Processor first (1);
        first.setParameterWithUndo (defaultRoutingId, 0.002f, true, false, false);
    }
    Lum1770Processor second (1);
    EXPECT_FLOAT_EQ (second.getParameterValue (defaultRoutingId), 0.002f);
}

TEST_F (Lum1770ProcessorTest, ManyProcessorsComeAndGo)
{
    // Even rounds build wrapper type 7 and odd ones type 1, and each processor dies at the end of
    // its round. A logger still set after the loop would mean that the last one left the shared
    // log open.
    for (int i = 0; i < 20; ++i)
    {
        std::unique_ptr<juce::AudioProcessor> p (createPluginFilter (i % 2 ? 1 : 7));
        ASSERT_NE (p, nullptr);
    }
    EXPECT_EQ (juce::Logger::getCurrentLogger(), nullptr);
}

TEST_F (Lum1770ProcessorTest, SplitsStayOrderedAndScaleLimitsApart)
{
    Lum1770Processor p (1);
    // Gives ids 9 to 12 the falling values 0.8, 0.7, 0.6 and 0.5. The split set last wins and
    // pushes its neighbours: 0.4 for id 11 pulls id 12 down from 0.5, and 0.9 then lifts ids 9 and
    // 10 from 0.8 and 0.7.
    for (int id = 9; id < 13; ++id)
        p.setParameterWithUndo (id, 0.8f - 0.1f * (float)(id - 9), true, false, false);
    p.setParameterWithUndo (11, 0.4f, true, false, false); // split 3 below split 4 (0.5)
    EXPECT_FLOAT_EQ (p.getParameterValue (12), 0.4f);
    p.setParameterWithUndo (11, 0.9f, true, false, false); // above split 1
    EXPECT_FLOAT_EQ (p.getParameterValue (9), 0.9f);
    EXPECT_FLOAT_EQ (p.getParameterValue (10), 0.9f);

    // Setting the lower limit equal to the upper one has to leave it one dB below. Both are
    // compared in dB through levelDb, not as raw fractions.
    const float upper = p.getParameterValue (36);
    p.setParameterWithUndo (37, upper, true, false, false);
    EXPECT_EQ (ParameterValue::levelDb (p.getParameterValue (37)),
               ParameterValue::levelDb (upper) - 1);
}

TEST_F (Lum1770ProcessorTest, AlertsFollowTheirParametersInTheOffsetScale)
{
    Lum1770Processor p (1);
    p.setParameterWithUndo (43, 1.0f, true, false, false); // Active Max Momentary
    // A level fraction covers -70 to +120 dB: 70 / 190 gives 0 dB and 47 / 190 gives -23 dB. The
    // offset is subtracted before the comparison, so -24 becomes -1 and stays under the limit of
    // 0, while -20 becomes +3 and exceeds it.
    p.setParameterWithUndo (51, (0.0f + 70.0f) / 190.0f, true, false, false); // Alert Max 0 dB
    p.setParameterWithUndo (59, 0.0f, true, false, false);                    // period 0
    p.setParameterWithUndo (4, 47.0f / 190.0f, true, false, false);           // Offset -23 dB
    auto* alert = p.getAlert (Lum1770Processor::momentaryAlert);
    ASSERT_NE (alert, nullptr);
    EXPECT_TRUE (alert->maxActive);
    // The engine is configured directly, as this test does not call prepareToPlay. The 4800
    // samples are 0.1 s at 48 kHz.
    p.getEngine().configure (48000.0f, 0.4f, 3.0f, 10.0f);
    std::vector<float> tone (4800);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * std::sin ((float)i * 0.13f);
    // The process call gets no channel count, just the two channel pointers followed by a null.
    const float* ch[] = {tone.data(), tone.data(), nullptr};
    p.getEngine().process (ch, 4800);                      // not silent
    p.updateAlerts (-24.0f, -100.0f, -100.0f, 0.0f, 1000); // compared as -1
    EXPECT_FALSE (alert->maxAlert);
    p.updateAlerts (-20.0f, -100.0f, -100.0f, 0.0f, 1010); // compared as +3
    EXPECT_TRUE (alert->maxAlert);
    p.resetAlerts();
    EXPECT_FALSE (alert->maxAlert);
}

TEST_F (Lum1770ProcessorTest, AutomationLogReportsOncePerInterval)
{
    Lum1770Processor p (1);
    p.setRateAndBufferSizeDetails (48000.0, 480);
    p.setParameterWithUndo (9028, 1.0f, true, false, false); // Auto Log On Off
    p.setParameterWithUndo (9029, 0.0f, true, false, false); // every 0.1 s
    auto* alert = p.getAlert (Lum1770Processor::shortTermAlert);
    // The pending flag is set by hand in place of a real alert. At 48 kHz an interval of 0.1 s is
    // 4800 samples, so 4000 report nothing and 4800 raise id 68 to 1 and restart the counter. The
    // next full interval finds nothing pending and puts id 68 back to 0.
    alert->maxAutomationPending = true;

    p.automationSampleCounter = 4000;
    p.writeAutomationLog();
    EXPECT_EQ (p.getParameterValue (68), 0.0f); // not yet an interval
    p.automationSampleCounter = 4800;
    p.writeAutomationLog();
    EXPECT_EQ (p.getParameterValue (68), 1.0f);
    EXPECT_EQ (p.automationSampleCounter, 0);
    p.automationSampleCounter = 4800;
    p.writeAutomationLog();
    EXPECT_EQ (p.getParameterValue (68), 0.0f);
}

TEST_F (Lum1770ProcessorTest, LoudnessStandardFollowsTheSettingsAndTheLayout)
{
    Lum1770Processor p (1);
    // The standard is derived from the current settings and layout, not stored: a window of 3 s
    // gives EBU Mode, 10 s gives Custom, and going back to 3 s gives EBU Mode again without a new
    // preparation.
    p.setPlayConfigDetails (2, 2, 48000.0, 512);
    EXPECT_EQ (standardOf (p), "EBU Mode"); // before preparation: the window of "S Window"
    p.setParameterWithUndo (65, 9.0f / 59.0f, true, false, false); // a 10 s window
    EXPECT_EQ (standardOf (p), "Custom");
    p.prepareToPlay (48000.0, 512);
    EXPECT_EQ (p.getEngine().getShortTermSeconds(), 10.0f);
    EXPECT_EQ (standardOf (p), "Custom");
    p.setParameterWithUndo (65, 2.0f / 59.0f, true, false, false);
    EXPECT_EQ (standardOf (p), "EBU Mode");

    p.loadReadOnlyParameterSet (6, 0, 90); // ATSC A/85 LKFS
    EXPECT_EQ (standardOf (p), "ATSC A/85");
    p.setParameterWithUndo (4, 47.0f / 190.0f, true, false, false); // offset -23
    EXPECT_EQ (standardOf (p), "Custom");

    // Eight channels alone change the answer, with the parameters left at their defaults.
    Lum1770Processor eight (1);
    eight.setPlayConfigDetails (8, 8, 48000.0, 512);
    EXPECT_EQ (standardOf (eight), "7.1 Game Audio");
}

TEST_F (Lum1770ProcessorTest, GatingModeNamesTheRelativeUnitsAndTheOffsetShiftsLevels)
{
    Lum1770Processor p (1);
    const char* units[] = {"LK", "LU", "LK", "LU", "LK"};
    for (int mode = 0; mode < 5; ++mode)
    {
        p.setParameterWithUndo (8, (float)mode / 1000.0f, true, false, false);
        EXPECT_EQ (p.getRelativeUnitName(), units[mode]) << mode;
        EXPECT_EQ (p.usesLkUnits(), juce::String (units[mode]) == "LK") << mode;
        // The text of id 47 takes its unit from the gating mode, so it changes although its own
        // value does not.
        EXPECT_EQ (p.getParameterText (47), "-26" + juce::String (units[mode])) << mode;
    }

    // The text is the level minus the offset, with one decimal: -24 + 23 gives -1.0, -18.3 + 23
    // gives 4.7, and an offset of 0 leaves -24.0.
    const struct
    {
        int offsetDb;
        float level;
        const char* text;
    } cases[] = {{-23, -24.0f, "-1.0"}, {0, -24.0f, "-24.0"}, {-23, -18.3f, "4.7"}};
    for (const auto& c : cases)
    {
        p.setParameterWithUndo (4, (float)(c.offsetDb + 70) / 190.0f, true, false, false);
        // Starts with old text to show that the call replaces the string and does not append to
        // it.
        juce::String out = "old";
        p.formatRelativeLevel (out, c.level);
        EXPECT_EQ (out, c.text) << c.offsetDb << " " << c.level;
    }
}

TEST_F (Lum1770ProcessorTest, StoredGlobalSettingsAreClampedLikeEveryOtherValue)
{
    // The values are written before the processor is built because it reads them while being
    // constructed. 5 is clamped to 1, and both -1 and NaN become 0.
    writeProductBinary ("Width", 5.0f);
    writeProductBinary ("LogFrequency", -1.0f);
    writeProductBinary ("Segments", std::nanf (""));
    Lum1770Processor p (1);
    EXPECT_EQ (p.getParameterValue (9034), 1.0f);
    EXPECT_EQ (p.getParameterValue (9006), 0.0f);
    EXPECT_EQ (p.getParameterValue (9004), 0.0f);
    ASSERT_NE (p.getCsvWriter(), nullptr);
    // The clamped 0 has to reach the CSV writer too, where it means an interval of 0.1 s.
    EXPECT_FLOAT_EQ (p.getCsvWriter()->getInterval(), 0.1f); // the shortest interval
}
