#pragma once

#include "erp/ErpConnection.h"

// The program's data module: the login connection, open for the program's
// lifetime once the login succeeds, and the set-up every connection runs
// after it connects.
class TGlobal_Library {
public:
    explicit TGlobal_Library(ErpSettings settings);

    ErpConnection& DBXConnection() { return FConnection; }

    static void DBXConnectionAfterConnect(ErpConnection& Sender);

private:
    ErpConnection FConnection;
};
