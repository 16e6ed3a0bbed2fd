#pragma once

#include "erp/TCnpj.h"

#include <QString>

#include <functional>

class ErpConnection;
class TboTitulo;

// What the payment check and the settlement of one worker work with: the
// worker's own connection and title object, its resource record and its
// log hand-off. Everything here belongs to the worker's thread.
struct WorkerContext {
    ErpConnection& connection;
    TboTitulo& titulo;
    const TCnpj& cnpj;
    std::function<void(const QString&)> showLogMsg;

    // The message prefix: resource name, "|", CNPJ.
    QString prefixo() const { return cnpj.TipoModelo() + QLatin1Char('|') + cnpj.CNPJ(); }
    // Logs prefix + text.
    void log(const QString& text) const { showLogMsg(prefixo() + text); }
};
