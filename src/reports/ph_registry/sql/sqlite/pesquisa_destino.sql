-- Tables without schema prefix; the alias gives the active flag Oracle's
-- upper-case name (SQLite's name for an unaliased column is not fixed).
select 0 SEL       ,d.sigla "Destino"       ,d.descricao "Descrição"       , d.ativo ATIVO     from destino_abate d  where d.tipo_destino = 'P'    and not exists (select 1 from clausula_in c where c.chave = 3 and c.caracter = d.sigla)  order by prioridade 
