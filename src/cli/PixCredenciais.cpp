/*
 * Gathers the PSP credentials for the pix command. Values from the settings file's psp section
 * come first, then any non-empty environment variable overrides them; aplicar copies whatever was
 * found onto a TEmissaoQrCode.
 */
#include "cli/PixCredenciais.h"

#include "boleto/PixTitulo.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

QString daConfiguracao(QSettings& arquivo, const char* chave)
{
    // The key "psp/client_id" reads client_id from the [psp] section; values are trimmed, so
    // blanks count as absent.
    return arquivo.value(QStringLiteral("psp/") + QLatin1String(chave)).toString().trimmed();
}

void sobrepor(QString& destino, const QString& valor)
{
    if (!valor.isEmpty())
        destino = valor;
}

} // namespace

PixCredenciais PixCredenciais::carregar(const QString& arquivoConfiguracao)
{
    PixCredenciais c;
    if (QFileInfo::exists(arquivoConfiguracao)) {
        QSettings arquivo(arquivoConfiguracao, QSettings::IniFormat);
        const QDir pasta = QFileInfo(arquivoConfiguracao).absoluteDir();
        c.clientId = daConfiguracao(arquivo, "client_id");
        c.clientSecret = daConfiguracao(arquivo, "client_secret");
        c.senhaCertificado = daConfiguracao(arquivo, "pfx_password");
        if (const QString caminho = daConfiguracao(arquivo, "certificate_file"); !caminho.isEmpty())
            c.arquivoCertificado = pasta.absoluteFilePath(caminho);
        if (const QString caminho = daConfiguracao(arquivo, "private_key_file"); !caminho.isEmpty())
            c.arquivoChave = pasta.absoluteFilePath(caminho);
    }
    sobrepor(c.clientId, qEnvironmentVariable("QUINTREL_PIX_CLIENT_ID"));
    sobrepor(c.clientSecret, qEnvironmentVariable("QUINTREL_PIX_CLIENT_SECRET"));
    sobrepor(c.senhaCertificado, qEnvironmentVariable("QUINTREL_PIX_PFX_PASSWORD"));
    return c;
}

void PixCredenciais::aplicar(TEmissaoQrCode& emissao) const
{
    // Only non-empty fields override, so what the title's JSON set stays when nothing was found.
    sobrepor(emissao.ClientID, clientId);
    sobrepor(emissao.ClientSecret, clientSecret);
    sobrepor(emissao.SenhaCertificado, senhaCertificado);
    sobrepor(emissao.ArqCertificado, arquivoCertificado);
    sobrepor(emissao.ArqChavePrivada, arquivoChave);
}
