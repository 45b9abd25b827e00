#pragma once
// The notices about the pen-drive and the transfers, exactly as the operator reads them (UTF-8):
// the transfer screens, the viewer's copy and the menu's upgrade all say these.

namespace aerolavra {

inline constexpr const char* avisoSemPenDrive = "Não foi encontrado o pen-drive";
inline constexpr const char* avisoSemTrabalhos = "Não existe nenhum trabalho";
inline constexpr const char* avisoSelecioneTrabalho = "Selecione pelo menos um trabalho";
inline constexpr const char* avisoFalhaPenDrive = "Falha na comunicação com o pen-drive";
inline constexpr const char* avisoExportacaoConcluida = "Exportação concluída";
// Followed by the numbers of the jobs that were not copied.
inline constexpr const char* avisoTrabalhosNaoExportados = "Trabalhos não exportados: ";
inline constexpr const char* avisoSemTrabalhosPenDrive = "Não existe nenhum trabalho no pen-drive";
inline constexpr const char* avisoImportacaoConcluida = "Importação concluída";
inline constexpr const char* avisoDadosRemovidos = "Todos os dados foram removidos";
inline constexpr const char* avisoTrabalhosRemovidos = "Todos os trabalhos foram removidos";
inline constexpr const char* avisoChaveLimpeza = "Entre com a chave para realizar a limpeza";
// A clean-up that failed and changed nothing; followed by the engine's reason.
inline constexpr const char* avisoFalhaLimpeza = "Não foi possível realizar a limpeza. Nenhum dado foi removido.";
// A clean-up whose rows are gone but some track files could not be deleted.
inline constexpr const char* avisoArquivosNaoRemovidos = "Alguns arquivos de trabalho não puderam ser removidos.";

} // namespace aerolavra
