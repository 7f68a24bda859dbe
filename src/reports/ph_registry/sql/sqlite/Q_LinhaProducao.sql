-- Tables without schema prefix; the company package and PERMISSAO_EMPRESA as
-- function calls; DECODE as CASE. The inner columns carry upper-case aliases:
-- SQLite names a subquery's column as written, Oracle in upper case.
select /*PRG#8431*/ *
 from(
select l.id_linha_producao ID_LINHA_PRODUCAO,
       l.codigo_empresa CODIGO_EMPRESA,
       l.descricao DESCRICAO,
       case l.codigo_empresa when PKG_VORTA_GET_EMPRESA() then 1 else 2 end CAMPO_ORDEM
from linha_producao l,
     empresa e
where l.codigo_empresa = e.codigo_empresa
  AND l.Ativa=1
  AND PERMISSAO_EMPRESA( e.codigo_empresa) = 1
  AND l.tipo_processo = 'M'
)order by campo_ordem, descricao
