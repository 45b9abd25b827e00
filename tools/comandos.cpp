/*
 * Builds command options whose readers check a value and store it straight into the caller's
 * variables, and reads argument lists against them. Most readers capture their destination by
 * reference, so those variables must outlive both the TOpcao and the lerArgumentos call.
 * lerArgumentos walks the arguments once, hands each option its value, and passes every other word
 * to `palavra`.
 */
#include "comandos.h"

#include "util/texto.h"

namespace aerolavra::rtv {

namespace {

using TLeitor = std::function<std::optional<std::string>(const std::string&)>;

// Both opcaoTrabalho overloads share this reader; `guardar` decides whether a repeated option
// replaces the number or adds to a list.
TOpcao opcaoTrabalhoCom(std::function<void(std::int64_t)> guardar) {
    return {"--trabalho", [guardar = std::move(guardar)](const std::string& valor) -> std::optional<std::string> {
                const auto id = textoParaInteiro(valor);
                // "0", "-3" and "abc" are all refused.
                if (!id || *id < 1) {
                    return "--trabalho precisa de um número de trabalho";
                }
                guardar(*id);
                return std::nullopt;
            }};
}

TOpcao opcaoRealCom(std::string nome, bool positivo, std::function<void(double)> guardar) {
    TLeitor ler = [nome, positivo,
                   guardar = std::move(guardar)](const std::string& texto) -> std::optional<std::string> {
        // The text goes through ajustarSeparadorDecimal before it is parsed, so a comma is
        // accepted as the header states.
        const auto valor = textoParaReal(ajustarSeparadorDecimal(texto));
        // "-1" is always refused; "0" is accepted only when `positivo` is false.
        if (!valor || *valor < 0 || (positivo && *valor == 0)) {
            return "valor inválido para " + nome + ": " + texto;
        }
        guardar(*valor);
        return std::nullopt;
    };
    return {std::move(nome), std::move(ler)};
}

} // namespace

int lerArgumentos(const std::vector<std::string>& args, const std::vector<TOpcao>& opcoes,
                  const std::function<bool(const std::string&)>& palavra) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A value option that is the last argument does not match, so it falls through to
        // `palavra`. umArquivo refuses words starting with "-", so "--saida" at the end becomes
        // "opção desconhecida: --saida".
        const bool temValor = i + 1 < args.size();
        const TOpcao* opcao = nullptr;
        for (const TOpcao& o : opcoes) {
            // When two entries have the same name, the first one listed wins.
            if (o.nome == a && (temValor || !o.comValor)) {
                opcao = &o;
                break;
            }
        }
        if (opcao != nullptr) {
            // `++i` consumes the value, so the loop skips it even when it starts with "-".
            if (const auto erro = opcao->ler(opcao->comValor ? args[++i] : std::string())) {
                return erroUso(*erro);
            }
        } else if (!palavra || !palavra(a)) {
            return erroUso("opção desconhecida: " + a);
        }
    }
    return 0;
}

TOpcao opcaoTexto(std::string nome, std::string& destino) {
    return {std::move(nome), [&destino](const std::string& valor) -> std::optional<std::string> {
                // Given twice, the option keeps the later value.
                destino = valor;
                return std::nullopt;
            }};
}

TOpcao opcaoMarca(std::string nome, bool& destino) {
    // `comValor` is false, so a flag matches even as the last argument.
    return {std::move(nome),
            [&destino](const std::string&) -> std::optional<std::string> {
                destino = true;
                return std::nullopt;
            },
            false};
}

TOpcao opcaoTrabalho(std::optional<std::int64_t>& destino) {
    return opcaoTrabalhoCom([&destino](std::int64_t id) { destino = id; });
}

TOpcao opcaoTrabalho(std::vector<std::int64_t>& destino) {
    return opcaoTrabalhoCom([&destino](std::int64_t id) { destino.push_back(id); });
}

TOpcao opcaoInteiro(std::string nome, std::optional<std::int32_t>& destino) {
    TLeitor ler = [nome, &destino](const std::string& texto) -> std::optional<std::string> {
        const auto valor = textoParaInteiro(texto);
        if (!valor || *valor < 0) {
            return "valor inválido para " + nome + ": " + texto;
        }
        destino = *valor;
        return std::nullopt;
    };
    return {std::move(nome), std::move(ler)};
}

TOpcao opcaoReal(std::string nome, double& destino, bool positivo) {
    return opcaoRealCom(std::move(nome), positivo, [&destino](double valor) { destino = valor; });
}

TOpcao opcaoReal(std::string nome, std::optional<double>& destino, bool positivo) {
    return opcaoRealCom(std::move(nome), positivo, [&destino](double valor) { destino = valor; });
}

std::function<bool(const std::string&)> umArquivo(std::string& destino) {
    return [&destino](const std::string& palavra) {
        // A second plain word, an empty word or a dash word returns false, which lerArgumentos
        // reports as an unknown option.
        if (palavra.empty() || palavra[0] == '-' || !destino.empty()) {
            return false;
        }
        destino = palavra;
        return true;
    };
}

} // namespace aerolavra::rtv
