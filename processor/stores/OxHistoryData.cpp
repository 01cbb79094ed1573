/*
 * Keeps a day of measurements as 16-bit codes and converts between values and codes, seconds and
 * indices, and the rates of two stores. The chunk store holds the codes; rate, range and empty
 * value are atomics beside it, so a new range gives stored codes new values without rewriting
 * them. Writes are kept only once a rate has been set, copied or loaded, because the capacity
 * follows from it. Each change is applied first and announced to the observers afterwards. Copying
 * takes over rate, range and empty code before it resamples, since resampling moves raw codes
 * without converting them.
 */
#include "processor/stores/OxHistoryData.h"

#include "engine/SavedForm.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumox
{

namespace
{
constexpr float maxCode = 65535.0f;

/** Reads a store's codes a chunk at a time, so that resampling long runs takes the store's lock
    once per chunk rather than once per code and leaves the audio thread's writes room. */
class ChunkCursor
{
public:
    using Code = HistoryChunkStore::Code;

    explicit ChunkCursor (const HistoryChunkStore& store) : m_store (store) {}

    // Sequential reads cost one readChunk per 2048 indices. The buffer is a snapshot: a write to
    // the source after its chunk was read stays unseen until the cursor moves to another slot and
    // back.
    Code at (juce::int64 index)
    {
        // Division truncates towards zero, so index -5 would give slot 0 and a negative offset
        // into the buffer; negative indices therefore leave here. Indices past the capacity need
        // no check, as readChunk fills the buffer with the empty code for them.
        if (index < 0)
            return m_store.getEmptyCode();
        const juce::int64 slot = index / HistoryChunkStore::valuesPerChunk;
        if (slot != m_slot)
        {
            m_store.readChunk (slot, m_codes);
            m_slot = slot;
        }
        return m_codes[(size_t)(index - slot * HistoryChunkStore::valuesPerChunk)];
    }

private:
    const HistoryChunkStore& m_store;
    // No index from 0 up gives slot -1, so the first read loads the buffer, which is uninitialised
    // until then.
    juce::int64 m_slot = -1;
    std::array<Code, HistoryChunkStore::valuesPerChunk> m_codes;
};
} // namespace

OxHistoryData::OxHistoryData (float emptyValue) : m_emptyValue (emptyValue) {}

// Observers are called from the body, while the members still exist. The reference count is
// already zero here, so a callback must not wrap the pointer in a Ptr: releasing that would delete
// the object again.
OxHistoryData::~OxHistoryData()
{
    m_observers.callNewestFirst ([this] (Observer& o) { o.historyDataDestroyed (this); });
}

void OxHistoryData::setRange (float minimum, float maximum)
{
    // Written as !(maximum > minimum) so that equal limits are refused along with reversed ones.
    if (!std::isfinite (minimum) || !std::isfinite (maximum) || !(maximum > minimum))
        return;
    // A range of -100 to 0 gives scale 655.35 and a step of about 0.001526. A very narrow range,
    // such as a width of 1e-35, overflows the division to infinity and is refused below.
    const float scale = maxCode / (maximum - minimum);
    if (!std::isfinite (scale))
        return;
    applyRange (minimum, scale, (maximum - minimum) / maxCode);
    m_observers.callNewestFirst ([this] (Observer& o) { o.historyRangeChanged (this); });
}

bool OxHistoryData::setRate (double pointsPerSecond)
{
    if (!isAcceptedRate (pointsPerSecond))
        return false;
    m_rate = pointsPerSecond;
    // Every accepted rate gives a multiple of 2048 no larger than maxCapacity, which is what
    // reindex demands, so its result is not checked.
    m_store.reindex (capacityForRate (pointsPerSecond), m_store.getEmptyCode());
    m_observers.callNewestFirst ([this] (Observer& o) { o.historyRateChanged (this); });
    return true;
}

void OxHistoryData::clear (float value)
{
    // The value is encoded under the present range; a later setRange keeps this code and so
    // changes what unwritten positions decode to.
    clearTo (value, encode (value));
}

void OxHistoryData::setValue (juce::int64 index, float value)
{
    if (m_store.set (index, encode (value)))
        notifyChanged (index, 1);
}

float OxHistoryData::getValue (juce::int64 index) const
{
    return decode (m_store.get (index));
}

OxHistoryData::Code OxHistoryData::getCode (juce::int64 index) const
{
    return m_store.get (index);
}

OxHistoryData::CodeExtremes OxHistoryData::getCodeExtremes (juce::int64 first,
                                                            juce::int64 end) const
{
    const Code empty = getEmptyCode();
    if (end <= first)
        return {empty, empty};
    // Starting from the reversed pair 65535 and 0 lets the first include replace both ends.
    CodeExtremes result{std::numeric_limits<Code>::max(), 0};
    const auto include = [&result] (Code lowest, Code highest)
    {
        result.lowest = std::min (result.lowest, lowest);
        result.highest = std::max (result.highest, highest);
    };
    // Outside the capacity only the empty code is read; the chunks are read inside it.
    const juce::int64 capacity = getCapacity();
    if (first < 0 || end > capacity)
        include (empty, empty);
    // The lower bound for end is the clamped first, so a range wholly outside the capacity becomes
    // empty and skips the loop, leaving the empty code included above as the result.
    first = juce::jlimit<juce::int64> (0, capacity, first);
    end = juce::jlimit<juce::int64> (first, capacity, end);
    constexpr juce::int64 perChunk = HistoryChunkStore::valuesPerChunk;
    std::array<Code, HistoryChunkStore::valuesPerChunk> codes;
    while (first < end)
    {
        const juce::int64 slot = first / perChunk;
        const juce::int64 offset = first - slot * perChunk;
        // Each pass stops at the chunk's end or the range's end: [2000, 5000) is read as 48, 2048
        // and 904 codes from slots 0, 1 and 2.
        const juce::int64 length = std::min (end - first, perChunk - offset);
        m_store.readChunk (slot, codes);
        const auto extremes =
            std::minmax_element (codes.begin() + offset, codes.begin() + offset + length);
        include (*extremes.first, *extremes.second);
        first += length;
    }
    return result;
}

float OxHistoryData::getValueAtTime (double seconds) const
{
    return getValue (timeToIndex (seconds));
}

double OxHistoryData::indexToTime (juce::int64 index) const
{
    // The rate is read once, so the zero test and the division see the same value even if another
    // thread changes it.
    const double rate = getRate();
    return rate == 0.0 ? 0.0 : (double)index / rate;
}

juce::int64 OxHistoryData::timeToIndex (double seconds) const
{
    return indexAtTime (getRate(), seconds);
}

OxHistoryData::Code OxHistoryData::encode (float value) const
{
    // With the range -100 to 0, the value -50 scales to 32767.5 and is stored as 32767, which
    // decodes to about -50.0008. Truncation thus loses up to one step.
    const float scaled = (value - m_minimum.load()) * m_scale.load();
    // The negated comparison also catches NaN, and scale 0 while no range is set. Together with
    // the upper test it keeps the cast below within 16 bits.
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= maxCode)
        return 65535;
    return (Code)scaled;
}

float OxHistoryData::decode (Code code) const
{
    if (m_scale.load() == 0.0f)
        return 0.0f;
    return (float)code * m_step.load() + m_minimum.load();
}

bool OxHistoryData::addObserver (Observer* observer)
{
    return m_observers.add (observer);
}

void OxHistoryData::removeObserver (Observer* observer)
{
    m_observers.remove (observer);
}

void OxHistoryData::copyFrom (const OxHistoryData& source, double pointsPerSecond, int mode)
{
    const juce::int64 first = source.getFirstWritten();
    // For a source with nothing written, first lies above last and the count is 0 or less: rate,
    // range and empty code are still taken over, but no code is copied.
    copyFrom (source, pointsPerSecond, mode, first, source.getLastWritten() - first + 1);
}

void OxHistoryData::copyFrom (const OxHistoryData& source, double pointsPerSecond, int mode,
                              juce::int64 first, juce::int64 count)
{
    // setRate comes last because it drops this store's content; the other refusals must leave it
    // untouched.
    if (&source == this || source.getRate() == 0.0 || !setRate (pointsPerSecond))
        return;
    // Scale and step are copied rather than recomputed, so that a code decodes to the same value
    // in both stores.
    applyRange (source.getMinimum(), source.getScale(), source.getStep());
    // The source's own empty code, so that unwritten points mean the same in both.
    clearTo (source.getEmptyValue(), source.getEmptyCode());
    resampleFrom (source, first, count, mode);
}

void OxHistoryData::resampleFrom (const OxHistoryData& source, juce::int64 first, juce::int64 count,
                                  int mode)
{
    if (&source == this || count <= 0 || (mode != maximumMode && mode != minimumMode))
        return;
    const double sourceRate = source.getRate();
    const double rate = getRate();
    if (sourceRate <= 0.0 || rate <= 0.0)
        return;
    constexpr auto maxIndex = std::numeric_limits<juce::int64>::max();
    const juce::int64 begin = std::max<juce::int64> (first, 0);
    // Comparing first with maxIndex - count avoids signed overflow in first + count. A range of 30
    // from -10 becomes [0, 20).
    const juce::int64 end =
        std::min (source.getCapacity(), first > maxIndex - count ? maxIndex : first + count);
    if (begin >= end)
        return;
    const Resampling resampling{begin, end, sourceRate, rate, mode};
    // Equal rates take the expanding path, where each index maps to itself and the mode has no
    // effect.
    if (rate < sourceRate)
        reduceFrom (source, resampling);
    else
        expandFrom (source, resampling);
}

void OxHistoryData::save (juce::MemoryBlock& block)
{
    {
        // The stream may enlarge the block beyond what is written and trims it when destroyed, so
        // the block has its final size only after this scope ends.
        juce::MemoryOutputStream out (block, true);
        // An estimate that saves regrowing: 3 chunks need 62 + 3 * 4104 = 12374 bytes. Chunks
        // added meanwhile by the audio thread only make the stream grow.
        out.preallocate (block.getSize() + savedHeaderSize +
                         (size_t)getNumChunks() * HistoryChunkStore::savedChunkSize);
        appendInt32 (out, savedVersion);
        appendDouble (out, getRate());
        appendFloat (out, getEmptyValue());
        appendFloat (out, getMinimum());
        appendFloat (out, getScale());
        m_store.save (out);
    }
    m_store.reserveSpareChunks();
}

bool OxHistoryData::load (const juce::MemoryBlock& block, juce::uint64& position)
{
    SavedFormReader reader (block, position);
    juce::int32 version = 0;
    double rate = 0.0;
    float emptyValue = 0.0f;
    float minimum = 0.0f;
    float scale = 0.0f;
    // The fields must be read in the order in which save appends them.
    if (!(reader.readInt32 (version) && version == savedVersion && reader.readDouble (rate) &&
          reader.readFloat (emptyValue) && reader.readFloat (minimum) && reader.readFloat (scale)))
        return false;
    if (!isAcceptedRate (rate) || !std::isfinite (emptyValue) || !std::isfinite (minimum) ||
        !std::isfinite (scale) || scale < 0.0f)
        return false;
    // The form holds no step, so it is derived here; NaN marks an unusable range.
    const float step = stepForScale (minimum, scale);
    if (!std::isfinite (step))
        return false;
    // This is the last check and the first change. Everything that can refuse the form must stay
    // above it, since the fields below are overwritten without a way back.
    if (!m_store.load (reader, capacityForRate (rate)))
        return false;

    m_emptyValue = emptyValue;
    m_rate = rate;
    applyRange (minimum, scale, step);
    position = reader.getPosition();

    m_observers.callNewestFirst ([this] (Observer& o) { o.historyDataCleared (this); });
    m_observers.callNewestFirst ([this] (Observer& o) { o.historyRateChanged (this); });
    m_observers.callNewestFirst ([this] (Observer& o) { o.historyRangeChanged (this); });
    const juce::int64 first = getFirstWritten();
    const juce::int64 last = getLastWritten();
    // With nothing written, last - first + 1 could be negative, so observers get a count of 0.
    notifyChanged (first, last < first ? 0 : last - first + 1);
    return true;
}

void OxHistoryData::reserveSpareChunks()
{
    m_store.reserveSpareChunks();
}

juce::int64 OxHistoryData::capacityForRate (double pointsPerSecond)
{
    // At 100 points per second, 8,640,000 points fill 4218.75 chunks and are rounded up to 4219.
    // The rate must already be accepted, or the cast could overflow.
    const auto points = (juce::int64) (pointsPerSecond * secondsPerDay);
    const juce::int64 perChunk = HistoryChunkStore::valuesPerChunk;
    return (points + perChunk - 1) / perChunk * perChunk;
}

bool OxHistoryData::isAcceptedRate (double pointsPerSecond)
{
    return std::isfinite (pointsPerSecond) && pointsPerSecond >= 0.0 && pointsPerSecond <= maxRate;
}

float OxHistoryData::stepForScale (float minimum, float scale)
{
    if (scale == 0.0f)
        return 0.0f;
    // Going through the maximum repeats setRange's float rounding. With minimum 1e9 and scale
    // 65535 the maximum rounds back to 1e9, the step becomes 0 and the range is refused.
    const float maximum = maxCode / scale + minimum;
    const float step = (maximum - minimum) / maxCode;
    return std::isfinite (maximum) && step > 0.0f ? step : std::numeric_limits<float>::quiet_NaN();
}

void OxHistoryData::applyRange (float minimum, float scale, float step)
{
    m_minimum = minimum;
    m_scale = scale;
    m_step = step;
}

// Value and code are passed separately because a source's empty code need not equal its encoded
// empty value once its range has changed.
void OxHistoryData::clearTo (float value, Code code)
{
    m_emptyValue = value;
    m_store.clear (code);
    m_observers.callNewestFirst ([this] (Observer& o) { o.historyDataCleared (this); });
}

void OxHistoryData::reduceFrom (const OxHistoryData& source, const Resampling& r)
{
    // Every destination point whose span meets [begin, end) is recomputed over its whole span,
    // up to the source's written end, so that updates of a few source points at a time add up
    // to what one copy of the whole range gives.
    const juce::int64 from = pointHolding (r.begin, r);
    const juce::int64 to = std::min (pointHolding (r.end - 1, r) + 1, getCapacity());
    // From rate 100 to 10, an update of [23, 25) recomputes point 2 with span [20, 30). If 24 is
    // the last index written, the span is cut to [20, 25), so the unwritten tail does not count.
    const juce::int64 limit = std::max (r.end, source.getLastWritten() + 1);
    ChunkCursor cursor (source.m_store);
    for (juce::int64 i = from; i < to; ++i)
    {
        const juce::int64 spanBegin = mapIndex (i, r.rate, r.sourceRate);
        const juce::int64 spanEnd = std::min (mapIndex (i + 1, r.rate, r.sourceRate), limit);
        // 0 cannot win a maximum, whereas a minimum has to start from a real code of the span.
        Code code = r.mode == maximumMode ? 0 : cursor.at (spanBegin);
        for (juce::int64 j = spanBegin; j < spanEnd; ++j)
        {
            const Code c = cursor.at (j);
            code = r.mode == maximumMode ? std::max (code, c) : std::min (code, c);
        }
        m_store.set (i, code);
    }
    notifyChanged (from, std::max<juce::int64> (1, to - from));
}

void OxHistoryData::expandFrom (const OxHistoryData& source, const Resampling& r)
{
    const juce::int64 capacity = getCapacity();
    const juce::int64 from = mapIndex (r.begin, r.sourceRate, r.rate);
    const juce::int64 to = std::min (mapIndex (r.end, r.sourceRate, r.rate), capacity);
    ChunkCursor cursor (source.m_store);
    for (juce::int64 j = r.begin; j < r.end; ++j)
    {
        const Code code = cursor.at (j);
        // The end of one source index is computed exactly as the start of the next, so points are
        // neither skipped nor filled twice. From rate 10 to 25, indices 0, 1 and 2 fill points
        // 0-2, 3-4 and 5-7.
        const juce::int64 pointEnd = std::min (mapIndex (j + 1, r.sourceRate, r.rate), capacity);
        for (juce::int64 i = mapIndex (j, r.sourceRate, r.rate); i < pointEnd; ++i)
            m_store.set (i, code);
    }
    notifyChanged (from, std::max<juce::int64> (1, to - from));
}

juce::int64 OxHistoryData::pointHolding (juce::int64 sourceIndex, const Resampling& r)
{
    // The division is only an estimate, because spans begin at rounded indices. From rate 9 to 4,
    // source index 2 gives 0.89 and so point 0, but point 1 already begins at index 2, and the
    // second loop steps up to it.
    auto point = (juce::int64) ((double)sourceIndex * r.rate / r.sourceRate);
    while (point > 0 && mapIndex (point, r.rate, r.sourceRate) > sourceIndex)
        --point;
    while (mapIndex (point + 1, r.rate, r.sourceRate) <= sourceIndex)
        ++point;
    return point;
}

juce::int64 OxHistoryData::indexAtTime (double rate, double seconds)
{
    if (rate == 0.0)
        return 0;
    const double position = rate * seconds + 0.5;
    // The clamp would let NaN through, and casting NaN to an integer is undefined.
    if (std::isnan (position))
        return 0;
    // Lies below 2^63, about 9.22e18. The 64-bit maximum itself would round up to 2^63 as a double
    // and overflow the cast.
    constexpr double limit = 9.0e18;
    return (juce::int64)juce::jlimit (-limit, limit, position);
}

juce::int64 OxHistoryData::mapIndex (juce::int64 index, double fromRate, double toRate)
{
    // Needs a non-zero fromRate, which resampleFrom ensures by returning early unless both rates
    // are positive.
    return indexAtTime (toRate, (double)index / fromRate);
}

void OxHistoryData::notifyChanged (juce::int64 first, juce::int64 count)
{
    m_observers.callNewestFirst ([this, first, count] (Observer& o)
                                 { o.historyDataChanged (this, first, count); });
}

} // namespace lumox
