// The users file: one account per line, the nick, one or more blanks or tabs, the password.
// Blank lines and lines starting with '#' are skipped; a nick alone has an empty password.
#pragma once

#include "tools/lobbyd/lobby.h"

#include <QString>

#include <optional>

namespace lobbyd {

std::optional<Accounts> loadAccounts(const QString& path, QString* error);

}  // namespace lobbyd
