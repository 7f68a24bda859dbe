#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

// The value type of a field of a JSON message.
enum TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// One mapping entry: a data set column and the JSON field it stands for.
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(QString ANomeColunaDataSet, QString ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon);
    ~TDeDadosParaJSON();
    TDeDadosParaJSON(const TDeDadosParaJSON&) = delete;
    TDeDadosParaJSON& operator=(const TDeDadosParaJSON&) = delete;

    const QString& NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void setNomeColunaDataSet(const QString& value) { FNomeColunaDataSet = value; }
    const QString& NomeColunaAPI() const { return FNomeColunaAPI; }
    void setNomeColunaAPI(const QString& value) { FNomeColunaAPI = value; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void setTipoDoCampoJSON(TJSONTipoCampo value) { FTipoDoCampoJSON = value; }

    // Entries alive in the process, so a test can see that release frees them all.
    static int liveCount();

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// An ordered list of (data set column, entry) pairs owning its entries; keys
// may repeat (a single blank marks a JSON field without a column).
class TMapaDeDadosParaJSON {
public:
    void Add(const QString& key, std::unique_ptr<TDeDadosParaJSON> entry);
    int Count() const { return int(entries_.size()); }
    const QString& Key(int index) const { return entries_[size_t(index)].first; }
    const TDeDadosParaJSON& Entry(int index) const { return *entries_[size_t(index)].second; }
    // Frees every entry in list order.
    void Clear();

private:
    std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>> entries_;
};

// The eight library-wide tables, built at load and released at unload (the
// references are null outside that span).
extern TMapaDeDadosParaJSON* MapaEscalaAbate;
extern TMapaDeDadosParaJSON* MapaNotaFiscalProdutor;
extern TMapaDeDadosParaJSON* MapaClassificacaoCarcaca;
extern TMapaDeDadosParaJSON* MapaPesagemLote;
extern TMapaDeDadosParaJSON* MapaPesagem;
extern TMapaDeDadosParaJSON* MapaCarcacaLote;
extern TMapaDeDadosParaJSON* MapaFornecedorLote;
extern TMapaDeDadosParaJSON* MapaLadoCarcaca;

void BuildMappingTables();
void ReleaseMappingTables();
