-- The table without schema prefix; the alias gives the column Oracle's
-- upper-case name (SQLite's name for an unaliased column is not fixed).
select data_emissao_relatorio DATA_EMISSAO_RELATORIO
  from parametros
  where codigo_empresa = :codigo_empresa
