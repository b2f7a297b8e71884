/*
 * Starts the simulator as a child with pipes on its standard input and output and talks to it line
 * by line: Command writes a line and reads the reply one byte at a time, each byte waited for with
 * poll. The destructor closes both pipes and, unless WaitExit has seen the child end, kills and
 * reaps it. A failed open or pipe leaves the descriptors at -1, so sends fail and reads return
 * empty.
 */
#include "support/SimProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace tarvo::test {

SimProcess::SimProcess(std::vector<std::string> args, std::string stderrPath, std::string program)
{
    // Everything the child needs is prepared before fork: only async-signal-safe calls may
    // follow it in a process with threads.
    if (program.empty())
        program = TARVO_BIN_DIR "/tarvo-sim";
    // The child's copy of memory keeps these pointers into program and args valid until execv.
    std::vector<char*> argv{program.data()};
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int err = -1;
    if (!stderrPath.empty()) {
        // O_CLOEXEC keeps this and the pipe descriptors out of the exec'd program; the dup2 copies
        // onto 0, 1 and 2 do not carry the flag.
        err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (err < 0)
            return;
    }
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0)
        return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        if (err >= 0)
            dup2(err, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails; _exit skips the atexit handlers and stdio buffers the
        // child shares with the test.
        _exit(127);
    }
    // The parent closes the child's pipe ends so that an ended child shows as end-of-file on
    // stdout_.
    close(in[0]);
    close(out[1]);
    if (err >= 0)
        close(err);
    stdin_ = in[1];
    stdout_ = out[0];
}

SimProcess::~SimProcess()
{
    CloseStdin();
    if (stdout_ >= 0)
        close(stdout_);
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool SimProcess::WaitReadable(int fd, int ms)
{
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, ms) == 1;
}

std::string SimProcess::ReadLine(int timeoutMs)
{
    std::string line;
    char c;
    // A timeout, an error or end-of-file ends the loop with whatever part of the line arrived,
    // often empty.
    while (stdout_ >= 0 && WaitReadable(stdout_, timeoutMs) && read(stdout_, &c, 1) == 1) {
        if (c == '\n')
            return line;
        line.push_back(c);
    }
    return line;
}

bool SimProcess::Send(const std::string& text)
{
    return stdin_ >= 0 && write(stdin_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::string SimProcess::Command(const std::string& line) { return Send(line + "\n") ? ReadLine() : std::string(); }

void SimProcess::CloseStdin()
{
    if (stdin_ >= 0)
        close(stdin_);
    stdin_ = -1;
}

void SimProcess::Signal(int sig)
{
    if (pid_ > 0 && !exited_)
        kill(pid_, sig);
}

int SimProcess::WaitExit()
{
    // 500 tries 10 ms apart give the 5-second limit.
    for (int i = 0; i < 500 && pid_ > 0; ++i) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            // A death by signal reports 128 plus the signal, so SIGKILL (9) gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

}  // namespace tarvo::test
