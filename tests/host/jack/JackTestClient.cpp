// A JACK client for the host's audio test: plays a 1 kHz sine at the level given in dBFS into
// the input ports of the client named on the command line whose names end in "in_" and one of
// the given input numbers (1 and 2 when none are given), records that client's output ports,
// and after the given seconds prints the blocks it heard and how many of them held a sample
// other than zero. With LUMOX_JACK_TEST_PROGRAMME naming a file of mono 32-bit float samples at
// the server's rate, it plays that file over and over at the given gain in dB instead.
//   lumox_jack_test_client <client name> <level dBFS> <seconds> [input number...]

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int recordedPorts = 8;
constexpr int connectTries = 200, connectRetryMs = 50; // up to 10 s for the target to activate
jack_port_t* sinePort = nullptr;
jack_port_t* recordPorts[recordedPorts] = {};
double amplitude = 0.0, phase = 0.0, phaseStep = 0.0;
std::vector<float> programme;
size_t programmePosition = 0;
std::atomic<long> blocks{0}, nonSilentBlocks{0};

float nextSample()
{
    if (!programme.empty())
    {
        const float v = (float)amplitude * programme[programmePosition];
        programmePosition = (programmePosition + 1) % programme.size();
        return v;
    }
    const auto v = (float)(amplitude * std::sin (phase));
    phase = std::fmod (phase + phaseStep, 2.0 * M_PI);
    return v;
}

std::vector<float> readProgramme (const char* path)
{
    std::ifstream in (path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    std::vector<float> samples ((size_t)in.tellg() / sizeof (float));
    in.seekg (0);
    in.read (reinterpret_cast<char*> (samples.data()),
             (std::streamsize) (samples.size() * sizeof (float)));
    return samples;
}

int process (jack_nframes_t frames, void*)
{
    auto* out = static_cast<float*> (jack_port_get_buffer (sinePort, frames));
    for (jack_nframes_t i = 0; i < frames; ++i)
        out[i] = nextSample();
    bool silent = true;
    for (auto* port : recordPorts)
    {
        const auto* in = static_cast<const float*> (jack_port_get_buffer (port, frames));
        for (jack_nframes_t i = 0; i < frames; ++i)
            silent = silent && in[i] == 0.0f;
    }
    ++blocks;
    if (!silent)
        ++nonSilentBlocks;
    return 0;
}

bool endsWith (const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           text.compare (text.size() - end.size(), end.size(), end) == 0;
}

/** Whether the port's name ends in "in_" and one of the numbers. */
bool isFedInput (const std::string& name, const std::vector<std::string>& numbers)
{
    for (const auto& number : numbers)
        if (endsWith (name, ":in_" + number))
            return true;
    return false;
}

/** Connects the sine to the target's inputs of those numbers and the target's outputs to the
    recorder; answers how many connections were made. */
int connectTo (jack_client_t* client, const std::string& target,
               const std::vector<std::string>& numbers)
{
    int made = 0;
    const char** ports = jack_get_ports (client, (target + ":").c_str(), nullptr, 0);
    for (int i = 0; ports != nullptr && ports[i] != nullptr; ++i)
    {
        const std::string name = ports[i];
        auto* port = jack_port_by_name (client, ports[i]);
        const bool input = (jack_port_flags (port) & JackPortIsInput) != 0;
        if (input && isFedInput (name, numbers))
            made += jack_connect (client, jack_port_name (sinePort), ports[i]) == 0 ? 1 : 0;
    }
    int recorded = 0;
    for (int i = 0; ports != nullptr && ports[i] != nullptr && recorded < recordedPorts; ++i)
    {
        auto* port = jack_port_by_name (client, ports[i]);
        if ((jack_port_flags (port) & JackPortIsOutput) == 0)
            continue;
        made +=
            jack_connect (client, ports[i], jack_port_name (recordPorts[recorded++])) == 0 ? 1 : 0;
    }
    jack_free (ports);
    return made;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf (stderr, "usage: %s <client> <level dBFS> <seconds> [input number...]\n",
                      argv[0]);
        return 2;
    }
    std::vector<std::string> numbers (argv + 4, argv + argc);
    if (numbers.empty())
        numbers = {"1", "2"};
    jack_status_t status{};
    auto* client = jack_client_open ("lumox_test_source", JackNoStartServer, &status);
    if (client == nullptr)
    {
        std::fprintf (stderr, "no JACK server\n");
        return 1;
    }
    amplitude = std::pow (10.0, std::atof (argv[2]) / 20.0);
    if (const char* file = std::getenv ("LUMOX_JACK_TEST_PROGRAMME"))
        programme = readProgramme (file);
    phaseStep = 2.0 * M_PI * 1000.0 / (double)jack_get_sample_rate (client);
    sinePort = jack_port_register (client, "sine", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    for (int i = 0; i < recordedPorts; ++i)
        recordPorts[i] = jack_port_register (client, ("record_" + std::to_string (i + 1)).c_str(),
                                             JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback (client, process, nullptr);
    if (jack_activate (client) != 0)
        return 1;
    // The target's ports are listed from when it registers them, but take connections only once
    // it is active, which may come a little later.
    int connections = connectTo (client, argv[1], numbers);
    for (int tries = 0; connections == 0 && tries < connectTries; ++tries)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (connectRetryMs));
        connections = connectTo (client, argv[1], numbers);
    }
    std::this_thread::sleep_for (std::chrono::duration<double> (std::atof (argv[3])));
    jack_deactivate (client);
    std::printf ("connections=%d blocks=%ld nonsilent=%ld\n", connections, blocks.load(),
                 nonSilentBlocks.load());
    jack_client_close (client);
    return 0;
}
