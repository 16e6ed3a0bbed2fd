#pragma once

#include <QString>

// The ERP user's password for the programs without a login window: from
// $QUINTREL_ERP_PASSWORD, otherwise from the service manager's credential
// "erp-password" (the first line of $CREDENTIALS_DIRECTORY/erp-password),
// otherwise the first line of standard input, with a prompt on standard
// error and no echo when that is a terminal. It never comes from the command
// line.
QString readErpPassword();
