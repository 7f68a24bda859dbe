select data_emissao_relatorio
  from vorta_pec.parametros
  where codigo_empresa = :codigo_empresa
