// What any JACK client costs: one MIDI output port and a process callback
// that does nothing, woken by the server every period like every active
// client. Runs until SIGTERM or SIGINT.
//   bare_client
#include <jack/jack.h>
#include <signal.h>

#include <cstdio>

namespace {

int process(jack_nframes_t, void*) { return 0; }

}  // namespace

int main() {
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);  // before the client's threads, which inherit it
  jack_client_t* client = jack_client_open("bare", JackNoStartServer, nullptr);
  if (!client) {
    std::fprintf(stderr, "bare_client: no JACK server\n");
    return 1;
  }
  if (!jack_port_register(client, "output", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0) ||
      jack_set_process_callback(client, process, nullptr) != 0 || jack_activate(client) != 0) {
    std::fprintf(stderr, "bare_client: could not activate\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stop, &signal);
  jack_client_close(client);
  return 0;
}
