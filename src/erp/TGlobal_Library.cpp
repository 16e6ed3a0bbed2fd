/*
 * Holds the program's login connection, sets it to the Ora driver, and makes every connect of it
 * run the shared connection set-up.
 */
#include "erp/TGlobal_Library.h"

#include "erp/ConnectionSetup.h"

TGlobal_Library::TGlobal_Library(ErpSettings settings) : FConnection(std::move(settings))
{
    FConnection.Params().setValue(ErpParameters::DriverID, QStringLiteral("Ora"));
    FConnection.setAfterConnect(&TGlobal_Library::DBXConnectionAfterConnect);
}

void TGlobal_Library::DBXConnectionAfterConnect(ErpConnection& Sender)
{
    runConnectionSetup(Sender);
}
