#pragma once

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace linkstow {

// What one reading of a file that is swapped with a FIFO gave.
enum class SwapRead
{
    File, // the regular file's content
    Missing, // read as missing or refused
    Wrong, // anything else
};

// Reads the file at path again and again in a child process while this process puts a regular
// file holding `content` and a FIFO there in turn, each by an atomic rename, so that any check
// made by name before an open can be outrun. A read that waits on the FIFO holds the child past
// the deadline: it is then ended and the result says so.
inline testing::AssertionResult readsWhileSwappedWithAFifo(const std::string& path, const std::string& content,
                                                           const std::function<SwapRead()>& readOnce)
{
    constexpr int kReads = 3000;
    constexpr auto kDeadline = std::chrono::seconds(10);
    const std::string file = path + ".file";
    const std::string fifo = path + ".fifo";
    std::ofstream(file, std::ios::binary) << content;
    std::remove(path.c_str());
    if (link(file.c_str(), path.c_str()) != 0)
        return testing::AssertionFailure() << "no file to read";

    const pid_t child = fork();
    if (child < 0)
        return testing::AssertionFailure() << "no child process";
    if (child == 0) {
        for (int i = 0; i < kReads; ++i) {
            if (readOnce() == SwapRead::Wrong)
                _exit(1);
        }
        _exit(0);
    }
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    int status = 0;
    pid_t ended = 0;
    for (bool fifoNext = true; ended == 0 && std::chrono::steady_clock::now() < end; fifoNext = !fifoNext) {
        const std::string next = fifoNext ? fifo : file + ".new";
        if ((fifoNext ? mkfifo(next.c_str(), 0644) : link(file.c_str(), next.c_str())) == 0)
            std::rename(next.c_str(), path.c_str());
        ended = waitpid(child, &status, WNOHANG);
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return testing::AssertionFailure() << "a read waited on the FIFO and never ended";
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return testing::AssertionFailure() << "a read gave neither the file nor missing";
    return testing::AssertionSuccess();
}

} // namespace linkstow
