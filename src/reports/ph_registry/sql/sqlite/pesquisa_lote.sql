-- Tables without schema prefix, package functions as function calls. Oracle
-- reads NULL as empty text in ||, hence IFNULL around the farmer and the farm;
-- the day/month/year literal goes through TO_DATE, as Oracle converts it
-- implicitly, because dates are stored as text.
select 0 SEL       ,l.sequencia "Sequência"      ,'( '||l.sequencia||' )'||IFNULL(nome_pecuarista_lote(l.id_lote_abate),'')||' - '||IFNULL(propriedade_rural_lote(l.id_lote_abate),'') "Propriedade Rural"    from lote_abate l       ,ordem_compra_gado o  where l.id_ordem_compra_gado = o.id_ordem_compra_gado    and o.codigo_empresa = %1   and l.data =  TO_DATE(%2)   and not exists (select 1 from clausula_in c where c.chave = 4 and c.numero = l.sequencia)  order by l.sequencia 
