#pragma once
// For test programs of a machine on which no driver is registered under the SQL
// Server name: a driver manager configuration that holds only FreeTDS, registered
// the way the distribution registers it, and a local TCP listener that stands
// where a server would be. Header-only, so that such a program does not take in
// the SQLite stand-in that test_support registers.

#include "odbc_configuration.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace morvane::test {

// The file the tdsodbc package registers its driver from (as "FreeTDS", with the
// library named as the driver manager finds it in its own folder).
inline constexpr auto kFreeTdsRegistration = "/usr/share/tdsodbc/odbcinst.ini";

// Points the driver manager at a configuration of its own that registers FreeTDS
// and nothing else (see useOdbcConfiguration).
inline void registerOnlyFreeTds()
{
    static QTemporaryDir dir;
    static bool done = false;
    if (done)
        return;
    QFile registration(QString::fromLatin1(kFreeTdsRegistration));
    if (!registration.open(QIODevice::ReadOnly))
        throw std::runtime_error("the FreeTDS ODBC driver (tdsodbc) is not installed");
    if (!dir.isValid())
        throw std::runtime_error("cannot create the ODBC configuration folder");
    useOdbcConfiguration(dir.path(), registration.readAll());
    done = true;
}

// A listener on a free local port. It accepts every connection and either closes
// it at once or keeps it without ever answering; without listen nothing is there.
class TestListener {
public:
    enum Mode { AcceptAndClose, AcceptAndKeepSilent };

    explicit TestListener(Mode mode, bool listen = true) : mode_(mode)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("cannot bind a local port");
        port_ = ntohs(a.sin_port);
        if (!listen) {
            // The port stays bound, so nothing else takes it, but refuses connections.
            return;
        }
        if (::listen(fd_, 8) != 0)
            throw std::runtime_error("cannot listen on a local port");
        thread_ = std::thread([this] { run(); });
    }
    ~TestListener()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        for (int c : kept_)
            ::close(c);
        ::close(fd_);
    }
    TestListener(const TestListener&) = delete;
    TestListener& operator=(const TestListener&) = delete;

    int port() const { return port_; }
    // Connections accepted so far.
    int connections() const { return connections_; }

private:
    void run()
    {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0)
                continue;
            ++connections_;
            if (mode_ == AcceptAndClose)
                ::close(c);
            else
                kept_.push_back(c);
        }
    }

    Mode mode_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<bool> stop_{false};
    std::vector<int> kept_;
    std::thread thread_;
};

}  // namespace morvane::test
