/*
 * Builds the tables that translate dataset column names into JSON field names and types, one table
 * per kind of record. BuildMappingTables turns literal rows into entries, hands each table to a
 * single owning list and publishes it through a global pointer that owns nothing. Those pointers
 * are null until the build and again after ReleaseMappingTables, so readers must work between the
 * two calls. Entries also count themselves as they are created and destroyed, which shows whether
 * a release freed them.
 */
#include "json_mapping/de_dados_para_json.h"

#include <atomic>
#include <initializer_list>

namespace {

// Raised by the entry constructor and lowered by the destructor; being atomic, it loses no update
// if entries come and go on different threads.
std::atomic<int> liveEntries{0};

// Plain literals, used only while a table is being built; makeTable copies the text into QStrings.
struct Row {
    const char* column;
    const char* api;
    TJSONTipoCampo type;
};

// Keeps the rows in the order listed. The column name is stored twice, as the table key and inside
// the entry: {"PESO", "in_peso", tpNumeric} is filed under "PESO" and holds "PESO", "in_peso" and
// tpNumeric.
std::unique_ptr<TMapaDeDadosParaJSON> makeTable(std::initializer_list<Row> rows) {
    auto table = std::make_unique<TMapaDeDadosParaJSON>();
    for (const Row& r : rows) {
        const QString column = QString::fromLatin1(r.column);
        table->Add(column, std::make_unique<TDeDadosParaJSON>(column, QString::fromLatin1(r.api), r.type));
    }
    return table;
}

// Stands in the column position for API fields that have no dataset column. It is one space, not
// an empty string, so an isEmpty test won't detect it. Five rows of MapaEscalaAbate share it as
// their key.
const char* const kNoColumn = " ";

}  // namespace

TDeDadosParaJSON::TDeDadosParaJSON(QString ANomeColunaDataSet, QString ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(std::move(ANomeColunaDataSet)),
      FNomeColunaAPI(std::move(ANomeColunaAPI)),
      FTipoDoCampoJSON(ATipoDoCampoJSon) {
    ++liveEntries;
}

TDeDadosParaJSON::~TDeDadosParaJSON() { --liveEntries; }

int TDeDadosParaJSON::liveCount() { return liveEntries.load(); }

// Appends without looking for the key, so duplicates are kept side by side; the kNoColumn rows
// depend on this. The table takes ownership of the entry.
void TMapaDeDadosParaJSON::Add(const QString& key, std::unique_ptr<TDeDadosParaJSON> entry) {
    entries_.emplace_back(key, std::move(entry));
}

// Destroys the entries from first to last, then drops the emptied pairs. The table itself stays
// usable and can be filled again.
void TMapaDeDadosParaJSON::Clear() {
    for (auto& e : entries_) e.second.reset();
    entries_.clear();
}

// Borrowed pointers into the list held by ownedTables; never delete through them. A copy taken by
// a caller dangles once ReleaseMappingTables has run.
TMapaDeDadosParaJSON* MapaEscalaAbate = nullptr;
TMapaDeDadosParaJSON* MapaNotaFiscalProdutor = nullptr;
TMapaDeDadosParaJSON* MapaClassificacaoCarcaca = nullptr;
TMapaDeDadosParaJSON* MapaPesagemLote = nullptr;
TMapaDeDadosParaJSON* MapaPesagem = nullptr;
TMapaDeDadosParaJSON* MapaCarcacaLote = nullptr;
TMapaDeDadosParaJSON* MapaFornecedorLote = nullptr;
TMapaDeDadosParaJSON* MapaLadoCarcaca = nullptr;

namespace {

// Owns the tables. A function-local static: it is made on first use at load,
// after the module's own objects, and so outlives them at unload.
std::vector<std::unique_ptr<TMapaDeDadosParaJSON>>& ownedTables() {
    static std::vector<std::unique_ptr<TMapaDeDadosParaJSON>> tables;
    return tables;
}

// The returned pointer is to the table on the heap, not to the vector's slot, so it stays valid
// when later calls make the vector grow.
TMapaDeDadosParaJSON* adopt(std::unique_ptr<TMapaDeDadosParaJSON> table) {
    ownedTables().push_back(std::move(table));
    return ownedTables().back().get();
}

}  // namespace

// Each call adds a fresh set of tables and repoints the globals. Without a release in between, the
// earlier set stays in memory until the next one: two calls leave sixteen tables owned, eight of
// them reachable through the globals.
void BuildMappingTables() {
    // The same column can map differently from table to table: SEQUENCIA is the text field
    // nr_escala_abate here, but the integer in_nr_sequencial in the weighing tables.
    MapaEscalaAbate = adopt(makeTable({
        {"NUMERO_ORDEM_PRODUCAO", "nr_op", tpString},
        {"DATA_ABATE", "dt_abate", tpDate},
        {"CNPJ_FRIGORIFICO", "cnpj_emp_destino", tpString},
        {"PROPRIEDADE_RURAL", "faz_nome", tpString},
        {"NUMERO_CAR", "faz_num_car", tpString},
        {"INCRA", "faz_num_incra", tpString},
        {kNoColumn, "faz_num_lar_lau", tpString},
        {kNoColumn, "faz_num_licenca_ambiental", tpString},
        {kNoColumn, "faz_num_licenca_operacao", tpString},
        {"NIRF", "faz_num_nirf", tpString},
        {kNoColumn, "faz_num_sisbov", tpString},
        {"PROPRIEDADE_ENDERECO", "faz_endereco", tpString},
        {"PROPRIEDADE_CIDADE", "faz_cidade", tpString},
        {"PROPRIEDADE_ESTADO", "faz_estado", tpString},
        {"PROPRIEDADE_CEP", "faz_cep", tpString},
        {"ID_LOTE_ECOTRACE", "nr_lote_abate", tpString},
        {"SEQUENCIA", "nr_escala_abate", tpString},
        {"SEQUENCIA_INICIAL_LOTE", "nr_seq_abate", tpString},
        {"CURRAIS", "nr_currais", tpString},
        {"SIGLA", "mercado", tpString},
        {"QUANTIDADE", "qtde", tpInteger},
        {"ESPECIE", "tipo_animal", tpString},
        {"GTAS", "gtas", tpString},
        {"NOME_PRODUTOR", "prod_nome_razaosocial", tpString},
        {"CNPJ_PROPRIEDADE", "prod_cpf_cnpj", tpString},
        {"INSCRICAO_PRODUTOR", "prod_num_ie", tpString},
        {"NUMERO_RG", "prod_rg", tpString},
        {"RG_ORGAO_EMISSOR", "prod_rg_orgaoemissor", tpString},
        {"DATA_NASCIMENTO_FORNECEDOR", "prod_dt_nascimento", tpDate},
        {"ENDERECO", "prod_endereco", tpString},
        {"CIDADE", "prod_cidade", tpString},
        {"UF", "prod_estado", tpString},
        {"CEP", "prod_cep", tpString},
        {"E_MAIL", "prod_email", tpString},
        {kNoColumn, "dt_alteracao_escala", tpDate},
        {"NUMERO_MONITORAMENTO_TAC", "id_monitoramento", tpString},
    }));
    MapaNotaFiscalProdutor = adopt(makeTable({
        {"CHAVE_ACESSO", "chave", tpString},
        {"NUMERO_NOTA_FISCAL_PRODUTOR", "numero", tpString},
        {"SERIE", "serie", tpString},
    }));
    // The API name can't be derived by putting in_ before the column: data_abate becomes
    // in_dt_abate, id_escala_abate becomes in_nr_escala_abate, and in_dif stays as it is. Types
    // don't follow the id_ prefix either, as id_empresa_abate is text.
    MapaClassificacaoCarcaca = adopt(makeTable({
        {"id_acabamento", "in_id_acabamento", tpInteger},
        {"id_conformacao", "in_id_conformacao", tpInteger},
        {"id_contusao", "in_flag_contusao", tpInteger},
        {"data_abate", "in_dt_abate", tpDate},
        {"id_destino_abate", "in_id_destino_abate", tpInteger},
        {"id_destino_mercado", "in_id_destino_mercado", tpNumeric},
        {"st_genero_animal", "in_st_genero_animal", tpString},
        {"st_forn_cpf_cnpj", "in_st_forn_cpf_cnpj", tpString},
        {"id_escala_abate", "in_nr_escala_abate", tpInteger},
        {"id_empresa_abate", "in_id_empresa_abate", tpString},
        {"st_forn_ie", "in_st_forn_ie", tpString},
        {"id_status_integracao", "in_id_status_integracao", tpInteger},
        {"nr_banda", "in_nr_banda", tpInteger},
        {"id_maturidade", "in_id_maturidade", tpInteger},
        {"nr_lote_abate", "in_nr_lote_abate", tpString},
        {"id_raca", "in_id_raca", tpInteger},
        {"nr_sequencial", "in_nr_sequencial", tpInteger},
        {"nr_sequencial_final", "in_nr_sequencial_final", tpInteger},
        {"st_sisbov", "in_st_sisbov", tpString},
        {"st_chip", "in_st_chip", tpString},
        {"peso", "in_peso", tpNumeric},
        {"in_dif", "in_dif", tpString},
        {"cod_barra_ind", "in_cod_barra_ind", tpString},
    }));
    MapaPesagemLote = adopt(makeTable({
        {"DATA_ABATE", "in_dt_abate", tpDate},
        {"SEQUENCIA", "in_nr_sequencial", tpInteger},
        {"CARCACA", "in_nr_banda", tpInteger},
        {"PESO", "in_peso", tpNumeric},
        {"ID_LOTE_ECOTRACE", "in_nr_lote_abate", tpString},
    }));
    // The same rows as MapaPesagemLote without the lot number, so a change to a shared row has to
    // be made in both.
    MapaPesagem = adopt(makeTable({
        {"DATA_ABATE", "in_dt_abate", tpDate},
        {"SEQUENCIA", "in_nr_sequencial", tpInteger},
        {"CARCACA", "in_nr_banda", tpInteger},
        {"PESO", "in_peso", tpNumeric},
    }));
    // Identifies the carcass as MapaPesagemLote does, lot included, but carries no weight.
    MapaCarcacaLote = adopt(makeTable({
        {"DATA_ABATE", "in_dt_abate", tpDate},
        {"SEQUENCIA", "in_nr_sequencial", tpInteger},
        {"CARCACA", "in_nr_banda", tpInteger},
        {"ID_LOTE_ECOTRACE", "in_nr_lote_abate", tpString},
    }));
    // The API names here start with v_ where the other carcass tables use in_, so nr_sequencial
    // goes out as v_nr_sequencial.
    MapaFornecedorLote = adopt(makeTable({
        {"data_abate", "v_dt_abate", tpDate},
        {"st_forn_cpf_cnpj", "v_forn_cpf_cnpj", tpString},
        {"st_forn_ie", "v_forn_ie", tpString},
        {"forn_nfs", "v_forn_nfes", tpString},
        {"nr_lote_abate", "v_nr_lote_abate", tpString},
        {"nr_sequencial", "v_nr_sequencial", tpInteger},
        {"nr_sequencial_final", "v_nr_sequencial_final", tpInteger},
        {"id_escala_abate", "v_nr_escala_abate", tpInteger},
    }));
    MapaLadoCarcaca = adopt(makeTable({
        {"dt_abate", "in_dt_abate", tpDate},
        {"nr_sequencial", "in_nr_sequencial", tpInteger},
        {"nr_lote_abate", "in_nr_lote_abate", tpString},
        {"nr_lado", "in_nr_lado", tpInteger},
    }));
}

// Nulls the globals before freeing anything, so none of them points at a destroyed table. A new
// global table must be added to this list as well, or it would dangle after the release. A second
// call finds no tables and does nothing.
void ReleaseMappingTables() {
    for (TMapaDeDadosParaJSON** reference :
         {&MapaEscalaAbate, &MapaNotaFiscalProdutor, &MapaClassificacaoCarcaca, &MapaPesagemLote, &MapaPesagem,
          &MapaCarcacaLote, &MapaFornecedorLote, &MapaLadoCarcaca})
        *reference = nullptr;
    // Entries go first, while their tables still exist, and liveCount falls by one for each; the
    // tables themselves are destroyed by the clear that follows.
    for (auto& table : ownedTables()) table->Clear();
    ownedTables().clear();
}
