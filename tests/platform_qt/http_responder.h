#pragma once
// A tiny HTTP server on loopback for download tests. Each request target has a canned answer:
// raw bytes written as they are (status line, headers, body), then either an orderly close or
// nothing at all (the server keeps the connection open and silent). Request lines are recorded
// as they arrived on the wire.

#include <QTcpServer>
#include <QTcpSocket>

#include <map>
#include <string>
#include <vector>

namespace hangarnet::testing {

class HttpResponder {
  public:
    struct Answer {
        std::string raw;    // written as it is
        bool close = true;  // false: stay silent and keep the connection open
    };

    HttpResponder() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { Accept(); });
    }

    int port() const { return server_.serverPort(); }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port()); }

    void Route(const std::string& target, Answer answer) { answers_[target] = std::move(answer); }
    const std::vector<std::string>& request_lines() const { return request_lines_; }

    static std::string Ok(const std::string& body) {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

  private:
    void Accept() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            auto* request = new std::string;
            QObject::connect(socket, &QObject::destroyed, [request] { delete request; });
            QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket, request] {
                *request += socket->readAll().toStdString();
                const std::size_t end = request->find("\r\n\r\n");
                if (end == std::string::npos) return;
                const std::string line = request->substr(0, request->find("\r\n"));
                request->clear();
                request_lines_.push_back(line);
                const std::size_t first = line.find(' ');
                const std::string target = line.substr(first + 1, line.rfind(' ') - first - 1);
                const auto found = answers_.find(target);
                const HttpResponder::Answer answer =
                    found != answers_.end() ? found->second
                                            : HttpResponder::Answer{
                                                  "HTTP/1.1 404 Not Found\r\nContent-Length: "
                                                  "0\r\nConnection: close\r\n\r\n"};
                socket->write(answer.raw.data(), static_cast<qint64>(answer.raw.size()));
                if (answer.close) socket->disconnectFromHost();
            });
            QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    QTcpServer server_;
    std::map<std::string, HttpResponder::Answer> answers_;
    std::vector<std::string> request_lines_;
};

}  // namespace hangarnet::testing
