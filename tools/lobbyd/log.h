// One line per event on standard output, flushed at once so a pipe or file shows it live.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace lobbyd {

class Log {
  public:
    explicit Log(bool verbose) : verbose_(verbose) {}
    bool verbose() const { return verbose_; }
    void line(const QString& text) const;
    // A message as one readable line: line feeds as '|', other control bytes as \xNN,
    // long messages cut.
    static QString show(QByteArrayView message);

  private:
    bool verbose_;
};

}  // namespace lobbyd
