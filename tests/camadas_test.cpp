// The tree's layers: each folder under src/ is one library that may include only the folders
// below it, the plain C++ core never sees Qt, GL or SQLite, the layers under the screens never
// see a widget, and one group of screens never includes another. Every `#include` of src/, app/
// and tools/ is read and checked; a wrong one is named with its file and line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The layers barred from Qt, GL and SQLite system headers. Layers outside this set, such as
// records or platform, may include Qt headers; of those, only the widget headers are refused to
// them.
const std::set<std::string> nucleo = {"util", "gps", "track", "recorder", "map", "area"};

// What each layer may include besides itself. Screen groups ("screens/job", ...) and the
// program are handled by rule below.
const std::map<std::string, std::set<std::string>> permitidas = {
    {"util", {}},
    {"gps", {"util"}},
    {"track", {"gps", "util"}},
    {"recorder", {"track", "gps", "util"}},
    {"map", {"track", "gps", "util"}},
    {"area", {"map", "track", "gps", "util"}},
    {"records", {"util"}},
    {"transfer", {"records", "track", "gps", "util"}},
    {"report", {"records", "area", "map", "track", "gps", "util"}},
    {"platform", {"transfer", "records", "map", "recorder", "track", "gps", "util"}},
    {"map/gl", {"map", "track", "gps", "util"}},
    {"screens/base",
     {"platform", "transfer", "report", "records", "map/gl", "area", "map", "recorder", "track", "gps", "util"}},
};

// The layer of a path relative to src/ (a file, or the target of an include).
std::string camadaDe(const std::string& caminho) {
    // Splits the path at each '/', so "screens/job/trabalho.h" becomes {"screens", "job",
    // "trabalho.h"}.
    const auto partes = [&] {
        std::vector<std::string> p;
        std::stringstream fluxo(caminho);
        for (std::string parte; std::getline(fluxo, parte, '/');) {
            p.push_back(parte);
        }
        return p;
    }();
    // Three parts are needed: a folder under screens plus a file. "screens/job/trabalho.h" gives
    // "screens/job", while "screens/x.h" falls through and gives "screens".
    if (partes.size() >= 3 && partes[0] == "screens") {
        return "screens/" + partes[1];
    }
    // Keeps "map/gl/painel_mapa.h" apart from "map", so the map layer cannot reach GL code through
    // its own folder name.
    if (partes.size() >= 3 && partes[0] == "map" && partes[1] == "gl") {
        return "map/gl";
    }
    // A bare name such as "comandos.h" gives the empty layer, which violacao lets pass;
    // "map/lote.h" gives "map".
    return partes.size() >= 2 ? partes[0] : std::string();
}

// A capital Q followed by another capital matches "QString" but not "Queue" or "queue". The GL/
// and sqlite3 prefixes let one test cover all three libraries barred from the core.
bool cabecalhoQt(const std::string& nome) {
    return (nome.size() > 1 && nome[0] == 'Q' && std::isupper(static_cast<unsigned char>(nome[1]))) ||
           nome.starts_with("Qt") || nome.starts_with("qdrawutil") || nome.starts_with("GL/") ||
           nome.starts_with("sqlite3");
}

// conferirArvore walks the tree, conferir scans one file's lines, and violacao judges one include
// against the tables above.
struct Regras {
    fs::path raiz;
    fs::path incluidosWidgets; // QtWidgets' header folder, when Qt is installed

    // A bare name counts as a widget header when a file of that name exists in QtWidgets' folder.
    // Without that folder, only names starting "QtWidgets/" are caught.
    bool cabecalhoWidgets(const std::string& nome) const {
        return nome.starts_with("QtWidgets/") || (!incluidosWidgets.empty() && nome.find('/') == std::string::npos &&
                                                  fs::exists(incluidosWidgets / nome));
    }

    // Why this include breaks the layering, or empty. `origem` is the including file's layer:
    // a layer of src/, "app" or "tools".
    std::string violacao(const std::string& origem, const std::string& nome, bool sistema) const {
        // Angle-bracket includes face only the two header rules; the permitidas table plays no
        // part. map/gl is not in nucleo, so it may include <GL/gl.h>.
        if (sistema) {
            if (nucleo.contains(origem) && cabecalhoQt(nome)) {
                return "the plain C++ core includes <" + nome + ">";
            }
            const bool tela = origem.starts_with("screens/") || origem == "app" || origem == "tools";
            if (!tela && cabecalhoWidgets(nome)) {
                return "a layer below the screens includes the widget header <" + nome + ">";
            }
            return {};
        }
        // A quoted include is fine when it names no folder or stays inside its own layer.
        const std::string destino = camadaDe(nome);
        if (destino.empty() || destino == origem) {
            return {};
        }
        // Order matters here: the program may include anything, nothing else may include the
        // program, and only then are tools let through. So tools including "app/aplicacao.h" is
        // still refused.
        if (origem == "app") {
            return {};
        }
        if (destino == "app") {
            return "includes the program's \"" + nome + "\"";
        }
        if (origem == "tools") {
            return {};
        }
        // A screen group may use screens/base and everything base may use, but not a sibling
        // group. screens/base itself goes on to the table, which lists no group, so it cannot
        // include one either.
        if (origem.starts_with("screens/") && origem != "screens/base") {
            if (destino.starts_with("screens/") && destino != "screens/base") {
                return "one group of screens includes another's \"" + nome + "\"";
            }
            if (destino == "screens/base" || permitidas.at("screens/base").contains(destino)) {
                return {};
            }
            return "includes \"" + nome + "\" from a layer it may not use";
        }
        // An origin absent from the table is reported whatever it includes, for example "screens"
        // from a file lying directly in src/screens.
        const auto regra = permitidas.find(origem);
        if (regra == permitidas.end()) {
            return "the folder " + origem + " is not a known layer";
        }
        // "track" including "recorder/leitura_gps.h" gives destino "recorder", which is not in
        // {"gps", "util"}, so it is reported as coming from recorder.
        if (!regra->second.contains(destino)) {
            return "layer " + origem + " includes \"" + nome + "\" from " + destino;
        }
        return {};
    }

    // Every violation in a file's text, as "file:line: why".
    std::vector<std::string> conferir(const std::string& origem, const std::string& arquivo,
                                      std::istream& texto) const {
        std::vector<std::string> achadas;
        int numero = 0;
        // Every line is counted, includes or not, so the number in the message is the one an
        // editor shows.
        for (std::string linha; std::getline(texto, linha);) {
            ++numero;
            const auto inicio = linha.find_first_not_of(" \t");
            // Leading blanks are allowed, but "#include" must follow them at once.
            if (inicio == std::string::npos || linha.compare(inicio, 8, "#include") != 0) {
                continue;
            }
            // The first quote or '<' after the directive decides both the closing character and
            // whether the include counts as a system one. Lines with neither, or with no closing
            // character, are skipped.
            const auto abre = linha.find_first_of("\"<", inicio + 8);
            if (abre == std::string::npos) {
                continue;
            }
            const char fecho = linha[abre] == '"' ? '"' : '>';
            const auto fecha = linha.find(fecho, abre + 1);
            if (fecha == std::string::npos) {
                continue;
            }
            // `#include "gps/sentencas.h"` yields "gps/sentencas.h", the form camadaDe expects.
            const std::string nome = linha.substr(abre + 1, fecha - abre - 1);
            const std::string porque = violacao(origem, nome, fecho == '>');
            if (!porque.empty()) {
                achadas.push_back(arquivo + ":" + std::to_string(numero) + ": " + porque);
            }
        }
        return achadas;
    }

    std::vector<std::string> conferirArvore() const {
        std::vector<std::string> achadas;
        // A missing top folder is skipped, and only .h and .cpp files are read.
        for (const std::string pasta : {"src", "app", "tools"}) {
            if (!fs::exists(raiz / pasta)) {
                continue;
            }
            for (const auto& entrada : fs::recursive_directory_iterator(raiz / pasta)) {
                const std::string extensao = entrada.path().extension().string();
                if (!entrada.is_regular_file() || (extensao != ".h" && extensao != ".cpp")) {
                    continue;
                }
                const std::string relativo = fs::relative(entrada.path(), raiz / pasta).generic_string();
                // Under src the layer comes from the relative path ("util/texto.h" gives "util").
                // Under app and tools the folder name is the origin at any depth.
                const std::string origem = pasta == "src" ? camadaDe(relativo) : pasta;
                std::ifstream arquivo(entrada.path());
                // Findings name the file relative to the root, as in "src/track/x.cpp:12: ...".
                const auto deste = conferir(origem, fs::relative(entrada.path(), raiz).generic_string(), arquivo);
                achadas.insert(achadas.end(), deste.begin(), deste.end());
            }
        }
        // Sorting fixes the report's order, since directory iteration order is unspecified.
        std::sort(achadas.begin(), achadas.end());
        return achadas;
    }
};

Regras regrasDoProjeto() {
    Regras regras{AEROLAVRA_RAIZ, {}};
#ifdef AEROLAVRA_INCLUIDOS_QT
    // The macro is a '|'-separated list of include folders. The one whose last component is
    // "QtWidgets" is kept; if several match, the last wins.
    std::stringstream pastas(AEROLAVRA_INCLUIDOS_QT);
    for (std::string pasta; std::getline(pastas, pasta, '|');) {
        if (fs::path(pasta).filename() == "QtWidgets") {
            regras.incluidosWidgets = pasta;
        }
    }
#endif
    return regras;
}

TEST(Camadas, everyIncludeOfTheTreePointsDown) {
    const Regras regras = regrasDoProjeto();
    // Without this guard, a wrong root would yield no files and the test would pass with nothing
    // checked.
    ASSERT_TRUE(fs::exists(regras.raiz / "src" / "util"));
    std::string relatorio;
    for (const std::string& achada : regras.conferirArvore()) {
        relatorio += achada + "\n";
    }
    // Comparing the whole report with "" prints every finding at once when the test fails.
    EXPECT_EQ(relatorio, "");
}

TEST(Camadas, namesEveryKindOfWrongInclude) {
    const Regras regras = regrasDoProjeto();
    struct Caso {
        const char* origem;
        const char* linha;
        bool errada;
    };
    const Caso casos[] = {
        {"util", "#include <QString>", true},
        {"gps", "#include <QtCore/QString>", true},
        {"map", "#include <GL/gl.h>", true},
        {"recorder", "#include <sqlite3.h>", true},
        {"track", "#include \"recorder/leitura_gps.h\"", true},
        {"util", "#include \"gps/sentencas.h\"", true},
        {"map", "#include \"records/dm_tabelas.h\"", true},
        {"area", "#include <QPainter>", true},
        {"area", "#include \"report/relatorio.h\"", true},
        {"report", "#include \"platform/dialogos.h\"", true},
        {"report", "#include <QtWidgets/QPushButton>", true},
        {"records", "#include \"gps/sentencas.h\"", true},
        {"platform", "#include \"screens/base/tela_padrao.h\"", true},
        {"platform", "#include <QtWidgets/QWidget>", true},
        {"map/gl", "#include \"platform/dialogos.h\"", true},
        {"screens/job", "#include \"screens/menu/menu.h\"", true},
        {"screens/base", "#include \"screens/gps/recepcao_gps.h\"", true},
        {"tools", "#include \"app/aplicacao.h\"", true},
        {"util", "#include <string>", false},
        {"util", "#include <queue>", false},
        {"recorder", "#include \"track/arquivo_trabalho.h\"", false},
        {"map/gl", "#include \"map/lote.h\"", false},
        {"map/gl", "#include <GL/gl.h>", false},
        {"platform", "#include \"records/dm_tabelas.h\"", false},
        {"report", "#include \"area/area_real.h\"", false},
        {"screens/viewer", "#include \"report/relatorio.h\"", false},
        {"screens/job", "#include \"screens/base/tela_padrao.h\"", false},
        {"screens/job", "#include \"map/gl/painel_mapa.h\"", false},
        {"screens/job", "#include <QWidget>", false},
        {"app", "#include \"screens/job/trabalho.h\"", false},
        {"tools", "#include \"screens/gps/recepcao_gps.h\"", false},
        {"tools", "#include \"comandos.h\"", false},
    };
    for (const Caso& caso : casos) {
        std::istringstream texto(std::string("// a file\n  ") + caso.linha + "\n");
        const auto achadas = regras.conferir(caso.origem, "f.cpp", texto);
        // A wrong include must give exactly one finding, and an allowed one must give none.
        EXPECT_EQ(achadas.size(), caso.errada ? 1u : 0u) << caso.origem << ": " << caso.linha;
        if (caso.errada && achadas.size() == 1) {
            EXPECT_TRUE(achadas[0].starts_with("f.cpp:2: ")) << achadas[0];
        }
    }
}

TEST(Camadas, knowsTheWidgetHeadersWhenQtIsThere) {
    const Regras regras = regrasDoProjeto();
    if (regras.incluidosWidgets.empty()) {
        GTEST_SKIP() << "built without Qt";
    }
    std::istringstream texto("#include <QPushButton>\n#include <QSqlQuery>\n");
    const auto achadas = regras.conferir("records", "r.cpp", texto);
    ASSERT_EQ(achadas.size(), 1u);
    EXPECT_TRUE(achadas[0].starts_with("r.cpp:1: ")) << achadas[0];
}

} // namespace
