-- Tables without schema prefix, package functions as function calls, DECODE
-- as CASE, NVL as IFNULL, the (+) join as a LEFT JOIN. The outer columns carry
-- upper-case aliases: SQLite names them as written, Oracle in upper case.
SELECT /*PRG#8431*/ status STATUS,
       CASE status1 WHEN 'EX' THEN 'Número de Carcaças Aprovadas:' ELSE 'Número de Carcaças Reprovadas:' END SITUACAO,
       quantidade QUANTIDADE,
       SUM(quantidade) over() QTDE_TOTAL
  FROM (
SELECT t.status1,
       t.STATUS2 STATUS,
       count(t.banda) quantidade
  FROM(
SELECT
       DISTINCT x.*
 FROM(
SELECT i.Id_Historico_Abertura_Camara,
       i.id_historico_abertura_camara_item,
       d.numero_dia,
       i.valor_ph,
       i.resultado_classificacao  STATUS1 ,
       SUBSTR(CASE T.GRAXARIA WHEN 1 THEN T.MOTIVO_DESCLASSIFICACAO ELSE CONCATENA_DESTINO(R.ID_REGISTRO_ABATE) END,1,100) STATUS2,
       i.banda
  FROM historico_abertura_camara_item i,
       registro_abate r,
       lote_abate l,
       tipificacao_gado t ,
       destino_abate da
       LEFT JOIN dia d ON r.id_dia = d.id_dia
 WHERE i.id_registro_abate = r.id_registro_abate
   AND r.id_lote_abate = l.id_lote_abate
   AND i.Id_Historico_Abertura_Camara = :Id_Historico_Abertura_Camara
   AND r.id_tipificacao = t.id_tipificacao_gado
   AND da.id_destino_abate  = IFNULL(r.procedencia_final, l.id_destino_abate)
   AND (
      ((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX'))
      OR
      ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX'))
      OR
      (:SITUACAO = 2)
       )
   AND (((:FILTRARPROCEDENCIA = 1) AND
         (DA.SIGLA IN (SELECT CARACTER FROM CLAUSULA_IN WHERE CHAVE = 3))) OR
        (:FILTRARPROCEDENCIA = 0))
   AND (((:FILTRARLOTE = 1) AND
         (L.SEQUENCIA IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = 4))) OR
        (:FILTRARLOTE = 0))
      )x,
       historico_abertura_camara h
 WHERE h.Id_Historico_Abertura_Camara = IFNULL(x.Id_Historico_Abertura_Camara,h.Id_Historico_Abertura_Camara)
   and h.id_camara = :id_camara
)t
 GROUP BY t.status1, t.status2
)
