#pragma once

#include <QString>

class ErpConnection;

// The set-up every connection runs right after it connects (the login
// connection and each worker connection, also after a reconnect): the
// database role, the language settings and the company. Works only on the
// connection given; any failing statement ends it with an ErpError.
void runConnectionSetup(ErpConnection& sender);

// The "DEFAULT COMPANY" text as the number the set-up binds: 0 when it is
// not a number.
double companyNumber(const QString& text);
