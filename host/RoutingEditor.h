#pragma once

#include "host/RoutingMatrix.h"

#include <juce_data_structures/juce_data_structures.h>

namespace lumox::host
{

/**
    The edits of the "Channel Routing" window on the routing matrix: one input per channel
    moved by swaps, the channel-order presets, and the per-channel inputs saved under the
    channels' names. Each edit is published whole once done, so a block never mixes a half-done
    swap or preset.
*/
class RoutingEditor
{
public:
    /** The 5.1 presets' channel-order rows ("ITU", "FILM", "DTS"); index 3 is "Custom 5.1". */
    static constexpr int presets51[] = {1, 0, 2};
    /** The 7.1 presets' rows ("DTS1" ... "SDDS2"); index 6 is "Custom 7.1". */
    static constexpr int presets71[] = {3, 4, 5, 6, 7, 8};
    static constexpr int custom51 = 3, custom71 = 6;

    /** The presets a plug-in's channel count has: 5.1 up to 6 channels, 7.1 with 8, none for 7. */
    enum class PresetKind
    {
        none,
        surround51,
        surround71
    };
    static PresetKind presetKindFor (int channels);

    /** The properties keys of the channels' saved inputs, in channel order. */
    static const juce::StringArray channelKeys;

    /** Edits that matrix through a grid of that many input rows and channel columns. Message
        thread. */
    RoutingEditor (RoutingMatrix& matrix, int rows, int columns);

    /** Routes input to channel: the input the channel had moves to the channel the input fed,
        so the two channels swap inputs. Nothing for an input outside 0..127 (-1: none) or a
        channel outside the plug-in's. Message thread. */
    void setChannelInput (int input, int channel);

    /** Puts input k on the preset's channel k for the first 6 inputs; an index outside the
        presets (Custom among them) leaves the routing unchanged. Message thread. */
    void apply51Preset (int index);

    /** The same for the 7.1 presets and 8 inputs. Message thread. */
    void apply71Preset (int index);

    /** Routes each channel (at most 8) to the input saved under its name; a missing key or a
        value outside 0..127 leaves that channel unchanged. Message thread. */
    void loadChannelInputs (const juce::PropertySet& properties);

    /** Stores each channel's input under its name (the last row feeding it when several do;
        no key when none does). Message thread. */
    void storeChannelInputs (juce::PropertySet& properties) const;

    /** The preset saved for the plug-in's channel count: "Routing51" up to 6 channels,
        "Routing71" with 8 (default 0); -1 for 7 channels, which have no presets. Message
        thread. */
    static int savedPresetIndex (const juce::PropertySet& properties, int channels);

    /** Stores the preset chosen for the plug-in's channel count. Message thread. */
    static void storePresetIndex (juce::PropertySet& properties, int channels, int index);

    /** Applies the routing saved in the properties: the saved preset and, for Custom, the
        channels' saved inputs. Answers the saved preset's index (-1: none). Message thread. */
    int restoreSavedRouting (const juce::PropertySet& properties);

    int getRows() const { return m_rows; }
    int getColumns() const { return m_columns; }
    RoutingMatrix& getMatrix() { return m_matrix; }

private:
    void applyOrder (int routingOption, int inputs);
    void moveInput (int input, int channel);
    void applyPreset (bool is71, int index);
    /** The key of the preset saved for that channel count; null for none. */
    static const char* presetKeyFor (int channels);

    RoutingMatrix& m_matrix;
    const int m_rows, m_columns;
};

} // namespace lumox::host
