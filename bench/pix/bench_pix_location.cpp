// Location queries per second against the stand-in PSP over loopback HTTPS:
// a fresh client per query (token + GET, as every facade operation does)
// beside one client that keeps its token and connection (GET only).

#include "pix/PixCDLoc.h"
#include "pix/PixCDPSPItau.h"
#include "pix/PixEndPointLoc.h"
#include "pix/PixProcess.h"

#include "StandinPki.h"
#include "StandinPsp.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The server configuration and every Client use these same credentials, so token requests match
// what the server expects.
const QByteArray ClientId = "bench-client";
const QByteArray ClientSecret = "bench-secret";

struct Setup {
    QTemporaryDir dir;
    StandinPki pki;
    std::unique_ptr<StandinPsp> server;
    QString locationId;

    explicit Setup(bool production)
    {
        initPixProcess();
        pki = StandinPki::create(dir.filePath(QStringLiteral("pki")));
        // The production flag is handed to the server configuration, so the two Setups differ only
        // in their environment.
        server = std::make_unique<StandinPsp>(StandinPspConfig::withPki(pki, ClientId, ClientSecret, production));
        server->start();
    }
};

struct Client {
    TPixCDLoc pix;
    TPixCDPSPItau psp;

    // All three hosts point at the one server base URL. The CA, client certificate and key come
    // from the Setup's PKI, so every Client trusts and is trusted by that server.
    Client(const Setup& setup, TPixCDAmbienteLoc ambiente)
    {
        pix.Ambiente = ambiente;
        pix.SetPSP(&psp);
        const QString base = setup.server->baseUrl();
        psp.SetHosts(TItauHosts{base, base, base});
        psp.SetArquivoCA(setup.pki.caCertificate);
        psp.SetClientID(ClientId);
        psp.SetClientSecret(ClientSecret);
        psp.SetArquivoCertificado(setup.pki.clientCertificate);
        psp.SetArquivoChavePrivada(setup.pki.clientKey);
    }
};

Setup& setupFor(TPixCDAmbienteLoc ambiente)
{
    // Both statics are built on the first call whichever environment is asked for, because control
    // passes both declarations.
    static Setup sandbox(false);
    static Setup production(true);
    Setup& setup = ambiente == ambProducao ? production : sandbox;
    // The location is created once per environment, by a throwaway client with a receiver name and
    // city. Every later query in either benchmark reads that same id.
    if (setup.locationId.isEmpty()) {
        Client c(setup, ambiente);
        c.pix.Recebedor().SetNome(QStringLiteral("LOJA"));
        c.pix.Recebedor().SetCidade(QStringLiteral("SAO PAULO"));
        c.psp.epLoc().CriarLocation();
        setup.locationId = QString::number(c.psp.epLoc().LocCompleta().id);
    }
    return setup;
}

void BM_LocationQuery_FreshClient(benchmark::State& state)
{
    const auto ambiente = static_cast<TPixCDAmbienteLoc>(state.range(0));
    Setup& setup = setupFor(ambiente);
    // A new Client in each iteration means each query pays for a token request and a new
    // connection before its GET.
    for (auto _ : state) {
        Client c(setup, ambiente);
        if (!c.psp.epLoc().ConsultarLocation(setup.locationId))
            state.SkipWithError("query failed");
    }
    state.SetItemsProcessed(state.iterations());
    // This empties what the server recorded during the run, so the next benchmark starts with
    // nothing recorded.
    setup.server->clearReceived();
}

void BM_LocationQuery_KeptClient(benchmark::State& state)
{
    const auto ambiente = static_cast<TPixCDAmbienteLoc>(state.range(0));
    Setup& setup = setupFor(ambiente);
    // The client lives across iterations, so only the first query pays for the token and the
    // connection, and later ones are a GET alone.
    Client c(setup, ambiente);
    for (auto _ : state) {
        if (!c.psp.epLoc().ConsultarLocation(setup.locationId))
            state.SkipWithError("query failed");
    }
    state.SetItemsProcessed(state.iterations());
    setup.server->clearReceived();
}

} // namespace

// Each benchmark runs once against the sandbox server and once against the production one. Real
// time is used because the query's wait on the server does not show in this thread's CPU time.
BENCHMARK(BM_LocationQuery_FreshClient)->ArgName("ambiente")->Arg(ambTeste)->Arg(ambProducao)->UseRealTime();
BENCHMARK(BM_LocationQuery_KeptClient)->ArgName("ambiente")->Arg(ambTeste)->Arg(ambProducao)->UseRealTime();

BENCHMARK_MAIN();
