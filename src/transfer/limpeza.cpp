/*
 * Clears the panel's tables and then its track files, and words the outcome. limparDados closes
 * every table object and deletes table by table through the shared qrDML statement inside one
 * transaction. It reopens the objects on every way out, and only after a commit does it unlink the
 * files under pastaTrabalhos. avisoLimpeza turns the resulting TResultadoLimpeza into the closing
 * notice.
 */
#include "transfer/limpeza.h"

#include <QSqlError>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "track/arquivo_trabalho.h"
#include "transfer/avisos.h"
#include "transfer/copia.h"
#include "util/sistema.h"

namespace aerolavra {

std::vector<QString> tabelasLimpeza(bool limparTudo) {
    std::vector<QString> tabelas{QStringLiteral("FaseTrabalho"), QStringLiteral("Trabalho")};
    if (limparTudo) {
        for (const char* tabela : {"Area", "Cliente", "Aviao", "Piloto"}) {
            tabelas.push_back(QString::fromLatin1(tabela));
        }
    }
    return tabelas;
}

TResultadoLimpeza limparDados(TdmTabelas& dm, bool limparTudo, const TProgresso& progresso) {
    TResultadoLimpeza resultado;
    const std::vector<QString> tabelas = tabelasLimpeza(limparTudo);
    // One step per table and one for the files: a jobs-only clean-up reports 0, 1, 2 and then 3 of
    // 3.
    const std::size_t passos = tabelas.size() + 1;
    const auto avancar = [&](std::size_t feitos) {
        if (progresso) {
            progresso(feitos, passos);
        }
    };
    avancar(0);
    QSqlDatabase banco = dm.adoConexao();
    // No table object may hold a pending row or rows about to vanish.
    dm.fecharTabelas();
    // Runs on each of the three ways out, so the objects closed above are read again; its own
    // error is swallowed.
    const auto reabrir = [&] {
        try {
            dm.abrirTabelas();
        } catch (const ErroBanco&) {
            // the clean-up's own outcome is what the operator must hear
        }
    };
    if (!banco.transaction()) {
        resultado.erro = "banco de dados: " + banco.lastError().text().toStdString();
        reabrir();
        return resultado;
    }
    QString atual;
    try {
        for (std::size_t i = 0; i < tabelas.size(); ++i) {
            atual = tabelas[i];
            dm.qrDML.fechar();
            dm.qrDML.limpar();
            dm.qrDML.adicionar(QStringLiteral(" delete from ") + atual);
            dm.qrDML.executar();
            avancar(i + 1);
        }
        // Cleared before the commit, so a failing commit is reported as "confirmação" rather than
        // as the last table.
        atual.clear();
        if (!banco.commit()) {
            throw ErroBanco(banco.lastError().text().toStdString());
        }
    } catch (const ErroBanco& erro) {
        banco.rollback();
        resultado.erro = (atual.isEmpty() ? std::string("confirmação") : atual.toStdString()) + ": " + erro.what();
        reabrir();
        return resultado;
    }
    reabrir();

    // The rows are gone for good: now their track files.
    std::vector<std::string> arquivos;
    // The upper-case mask still takes lower-case names, since listarArquivos compares letters
    // without regard to case.
    listarArquivos("*.RTV", pastaTrabalhos(), true, arquivos);
    for (const std::string& arquivo : arquivos) {
        struct stat info {};
        // Entries that vanished or cannot be examined, and folders whose names match the mask, are
        // passed over and reported nowhere.
        if (::lstat(arquivo.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
            continue;
        }
        if (::unlink(arquivo.c_str()) == 0) {
            resultado.arquivosRemovidos.push_back(arquivo);
        } else {
            resultado.arquivosNaoRemovidos.emplace_back(arquivo, textoErroSistema(errno));
        }
    }
    avancar(passos);
    return resultado;
}

QString avisoLimpeza(const TResultadoLimpeza& resultado, bool limparTudo) {
    if (!resultado.erro.empty()) {
        return QString::fromUtf8(avisoFalhaLimpeza) + QLatin1Char('\n') + QString::fromStdString(resultado.erro);
    }
    QString aviso = QString::fromUtf8(limparTudo ? avisoDadosRemovidos : avisoTrabalhosRemovidos);
    if (!resultado.arquivosNaoRemovidos.empty()) {
        aviso += QLatin1Char('\n') + QString::fromUtf8(avisoArquivosNaoRemovidos);
    }
    return aviso;
}

} // namespace aerolavra
