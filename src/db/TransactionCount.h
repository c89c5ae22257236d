#pragma once

#include <QtGlobal>

// How many outermost transactions this process has begun. A statement
// observer tells one posting's statements from the next one's by it.
qint64 transactionsBegun();
