// PDFs per second for single-page boletos written to disk, and what each
// step costs: filling the form, painting it into a PDF, the whole GerarPDF.
#include "../../tests/output/TituloDeTeste.h"

#include "boleto/output/SaidaBoleto.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>

namespace {

constexpr const char* kBrCode =
    "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865406"
    "1234.565802BR5917QUINTREL COMERCIO6008CURITIBA62070503***63041D3D";

// Every benchmark builds its title here. pix=0 gives a boleto with one fixed instruction, and
// pix=1 also turns on QR generation and stores the fixed payload above as its text. The two runs
// of each benchmark differ only in that QR code.
std::unique_ptr<TboTitulo> titulo(bool comPix)
{
    auto t = tituloDeTeste();
    t->setInstrucoes({QStringLiteral("Após o vencimento cobrar multa de 2%")});
    if (comPix) {
        t->EmissaoQrCode().Gerar = 1;
        t->QRCodePix().QrCode = QString::fromLatin1(kBrCode);
    }
    return t;
}

void GerarPDFEmDisco(benchmark::State& state)
{
    QTemporaryDir pasta;
    auto t = titulo(state.range(0) != 0);
    AmbienteSaida ambiente;
    ambiente.pastaTemporaria = pasta.path();
    // Only the last PDF's size survives the loop and is reported as bytes_por_pdf, which works
    // because every iteration writes the same title.
    qint64 bytes = 0;
    QStringList instrucoes;
    for (auto _ : state) {
        // The whole output path runs in each iteration, with an empty instruction list and files
        // going into the temporary folder.
        const QString caminho = GerarPDF(*t, QStringLiteral("X"), QStringLiteral("A"), instrucoes, ambiente);
        bytes = QFileInfo(caminho).size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["bytes_por_pdf"] = static_cast<double>(bytes);
}
BENCHMARK(GerarPDFEmDisco)->Arg(0)->Arg(1)->ArgName("pix")->Unit(benchmark::kMillisecond);

void SoPreencher(benchmark::State& state)
{
    auto t = titulo(state.range(0) != 0);
    // Only the form filling is timed here. DoNotOptimize keeps the unused result from being
    // dropped.
    for (auto _ : state)
        benchmark::DoNotOptimize(FormularioPreenchido(*t));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SoPreencher)->Arg(0)->Arg(1)->ArgName("pix")->Unit(benchmark::kMillisecond);

void SoEscreverPDF(benchmark::State& state)
{
    QTemporaryDir pasta;
    auto t = titulo(state.range(0) != 0);
    // The form is filled once outside the loop, so the loop times only the painting. Every
    // iteration overwrites the same file.
    const auto form = FormularioPreenchido(*t);
    const FormularioBoleto* forms[] = {form.get()};
    const QString caminho = pasta.filePath(QStringLiteral("b.pdf"));
    for (auto _ : state)
        SalvarPDF(forms, caminho);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SoEscreverPDF)->Arg(0)->Arg(1)->ArgName("pix")->Unit(benchmark::kMillisecond);

void ImagemDoBoleto(benchmark::State& state)
{
    // The image is always built with the Pix QR code.
    auto t = titulo(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(ImagemBoleto(*t));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ImagemDoBoleto)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets the run work without a display, and a platform given in the
    // environment is left as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // If pt_BR.UTF-8 is not installed, setlocale fails and the previous locale stays.
    std::setlocale(LC_ALL, "pt_BR.UTF-8");
    QGuiApplication app(argc, argv);
    // QGuiApplication removes its own options from argv first, so the benchmark library then reads
    // its flags from what is left.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
