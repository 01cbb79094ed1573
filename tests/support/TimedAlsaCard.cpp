// An ALSA PCM for the host's tests that keeps time as a sound card does: its pointer moves at the
// sample rate from the moment the stream starts, a timer wakes a waiting reader or writer once a
// period, capture gives silence and playback is dropped. ALSA's own null device hands out and
// takes samples as fast as they are asked for, so an audio thread on it never waits and holds
// its locks nearly all the time, as no real card lets it.
//   pcm_type.<name> { lib "<this file>" }  pcm.<card> { type <name> }  (the type is "lumoxtimed")
#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <new>

namespace
{
struct TimedCard
{
    snd_pcm_ioplug_t io{};
    int timer = -1;
    timespec started{};
    bool running = false;
};

TimedCard& cardOf (snd_pcm_ioplug_t* io)
{
    return *static_cast<TimedCard*> (io->private_data);
}

std::uint64_t framesSince (const timespec& started, unsigned int rate)
{
    timespec now{};
    clock_gettime (CLOCK_MONOTONIC, &now);
    const auto ns =
        (std::int64_t) (now.tv_sec - started.tv_sec) * 1000000000 + (now.tv_nsec - started.tv_nsec);
    return (std::uint64_t)ns * rate / 1000000000u;
}

int armTimer (TimedCard& card, long intervalNs)
{
    itimerspec spec{};
    spec.it_interval.tv_sec = intervalNs / 1000000000;
    spec.it_interval.tv_nsec = intervalNs % 1000000000;
    spec.it_value = spec.it_interval;
    return timerfd_settime (card.timer, 0, &spec, nullptr) == 0 ? 0 : -errno;
}

int start (snd_pcm_ioplug_t* io)
{
    auto& card = cardOf (io);
    clock_gettime (CLOCK_MONOTONIC, &card.started);
    card.running = true;
    const long periodNs = (long)((std::uint64_t)io->period_size * 1000000000u / io->rate);
    return armTimer (card, periodNs > 0 ? periodNs : 1000000);
}

int stop (snd_pcm_ioplug_t* io)
{
    auto& card = cardOf (io);
    card.running = false;
    return armTimer (card, 0);
}

snd_pcm_sframes_t pointer (snd_pcm_ioplug_t* io)
{
    const auto& card = cardOf (io);
    if (!card.running || io->buffer_size == 0)
        return 0;
    return (snd_pcm_sframes_t)(framesSince (card.started, io->rate) % io->buffer_size);
}

snd_pcm_sframes_t transfer (snd_pcm_ioplug_t* io, const snd_pcm_channel_area_t* areas,
                            snd_pcm_uframes_t offset, snd_pcm_uframes_t size)
{
    if (io->stream == SND_PCM_STREAM_CAPTURE)
        snd_pcm_areas_silence (areas, offset, io->channels, size, io->format);
    return (snd_pcm_sframes_t)size;
}

int pollRevents (snd_pcm_ioplug_t* io, struct pollfd* fds, unsigned int count,
                 unsigned short* revents)
{
    std::uint64_t expirations = 0;
    const bool ticked = count > 0 && (fds[0].revents & POLLIN) != 0 &&
                        read (cardOf (io).timer, &expirations, sizeof expirations) > 0;
    *revents = ticked ? (io->stream == SND_PCM_STREAM_CAPTURE ? POLLIN : POLLOUT) : 0;
    return 0;
}

int close (snd_pcm_ioplug_t* io)
{
    auto* card = &cardOf (io);
    ::close (card->timer);
    delete card;
    return 0;
}

const snd_pcm_ioplug_callback_t callbacks = []
{
    snd_pcm_ioplug_callback_t c{};
    c.start = start;
    c.stop = stop;
    c.pointer = pointer;
    c.transfer = transfer;
    c.poll_revents = pollRevents;
    c.close = close;
    return c;
}();

int setConstraints (snd_pcm_ioplug_t& io)
{
    static const unsigned int accesses[] = {SND_PCM_ACCESS_RW_INTERLEAVED,
                                            SND_PCM_ACCESS_RW_NONINTERLEAVED};
    static const unsigned int formats[] = {SND_PCM_FORMAT_FLOAT_LE, SND_PCM_FORMAT_S32_LE,
                                           SND_PCM_FORMAT_S16_LE};
    int error = snd_pcm_ioplug_set_param_list (&io, SND_PCM_IOPLUG_HW_ACCESS, 2, accesses);
    if (error == 0)
        error = snd_pcm_ioplug_set_param_list (&io, SND_PCM_IOPLUG_HW_FORMAT, 3, formats);
    if (error == 0)
        error = snd_pcm_ioplug_set_param_minmax (&io, SND_PCM_IOPLUG_HW_CHANNELS, 1, 32);
    if (error == 0)
        error = snd_pcm_ioplug_set_param_minmax (&io, SND_PCM_IOPLUG_HW_RATE, 8000, 192000);
    if (error == 0)
        error = snd_pcm_ioplug_set_param_minmax (&io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, 64, 1 << 20);
    if (error == 0)
        error = snd_pcm_ioplug_set_param_minmax (&io, SND_PCM_IOPLUG_HW_PERIODS, 2, 64);
    return error;
}
} // namespace

extern "C" SND_PCM_PLUGIN_DEFINE_FUNC (lumoxtimed)
{
    (void)root;
    (void)conf;
    auto* card = new (std::nothrow) TimedCard;
    if (card == nullptr)
        return -ENOMEM;
    card->timer = timerfd_create (CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (card->timer < 0)
    {
        delete card;
        return -errno;
    }
    card->io.version = SND_PCM_IOPLUG_VERSION;
    card->io.name = "Timed test card";
    card->io.flags = SND_PCM_IOPLUG_FLAG_MONOTONIC;
    card->io.poll_fd = card->timer;
    card->io.poll_events = POLLIN;
    card->io.callback = &callbacks;
    card->io.private_data = card;
    int error = snd_pcm_ioplug_create (&card->io, name, stream, mode);
    if (error < 0)
    {
        ::close (card->timer);
        delete card;
        return error;
    }
    error = setConstraints (card->io);
    if (error < 0)
    {
        snd_pcm_ioplug_delete (&card->io); // calls close, which frees the card
        return error;
    }
    *pcmp = card->io.pcm;
    return 0;
}

// The version mark ALSA looks for beside the entry point.
extern "C"
{
    SND_PCM_PLUGIN_SYMBOL (lumoxtimed)
}
