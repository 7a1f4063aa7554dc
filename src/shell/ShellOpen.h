#pragma once

#include <QString>

// Opens a document or link (a path, or an address such as "https:" or "mailto:") in the user's
// default program. When that fails, tells the user in an error message and answers false.
bool ShellOpen(const QString &target);
