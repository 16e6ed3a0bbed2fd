#pragma once

#include "monitor/Particao.h"

#include <QString>

class QTextStream;

struct MonitorOptions {
    QString banco;
    QString empresa;
    QString usuario;
    QString senha;
    int ciclos = 0;         // 0: until stopped
    int limiteSegundos = 0; // 0: none
    int pausaMs = 3000;     // between looks at the resource's next query time
    Particao particao;      // the share of the resources this monitor serves
};

// The monitor without windows: the login (with the connection set-up), the
// resource list and one worker per resource, whose log lines go to `out`
// one line per record. Runs until SIGINT or SIGTERM (stopping the workers
// as "Parar" does), until every worker has run `ciclos` cycles or ended, or
// until the time limit. Returns the exit status: 0, or 1 when the login or
// a worker's start failed, a worker ended on an error, or the time limit
// came before the cycles asked for. Errors of its own go to `err`.
int runMonitor(const MonitorOptions& options, QTextStream& out, QTextStream& err);
