#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace xevo {

struct ServerOutcome {
    bool succeeded = false;
    std::string failure{};   // why not, one line for the user
    std::string loudness{};  // the measure's line of a job that measured it
};

// The server process of one engine object. It starts with the first job and carries out job
// after job, so a batch pays for loading the codecs once per worker rather than once per song.
// When the host ends it (a stop), the running job fails and the next job starts a new one.
// Used by the engine object's thread only.
class ServerProcess {
  public:
    explicit ServerProcess(std::filesystem::path program);
    // Closes the server's input, which ends it, and waits for it.
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Carries out one job; each progress value goes to onProgress as it arrives.
    ServerOutcome runJob(const std::vector<std::string>& arguments,
                         const std::function<void(int)>& onProgress);

  private:
    bool start();
    // True while the started server has not ended.
    bool alive();
    // Closes our end and reaps the server; its wait status, or -1.
    int end();
    bool send(const std::string& request);
    ServerOutcome lost();

    std::filesystem::path program_;
    int pid_ = -1;
    int socket_ = -1;  // the server's standard input and output
    std::string line_;
};

}  // namespace xevo
