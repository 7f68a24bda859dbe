SELECT /*PRG#8431*/ status,
       decode(status1, 'EX', 'Número de Carcaças Aprovadas:', 'Número de Carcaças Reprovadas:') situacao,
       quantidade,
       SUM(quantidade) over() qtde_total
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
       SUBSTR(DECODE(T.GRAXARIA,1,T.MOTIVO_DESCLASSIFICACAO,VORTA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(R.ID_REGISTRO_ABATE)),1,100) STATUS2,
       i.banda
  FROM vorta_pec.historico_abertura_camara_item i,
       vorta_pec.registro_abate r,
       vorta_pec.lote_abate l,
       vorta_pec.dia d,
       vorta_pec.tipificacao_gado t ,
       vorta_pec.destino_abate da
 WHERE i.id_registro_abate = r.id_registro_abate
   AND r.id_lote_abate = l.id_lote_abate
   AND r.id_dia = d.id_dia (+)
   AND i.Id_Historico_Abertura_Camara = :Id_Historico_Abertura_Camara
   AND r.id_tipificacao = t.id_tipificacao_gado
   AND da.id_destino_abate  = nvl(r.procedencia_final, l.id_destino_abate)
   AND (
      ((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX'))
      OR
      ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX'))
      OR
      (:SITUACAO = 2)
       )
   AND (((:FILTRARPROCEDENCIA = 1) AND
         (DA.SIGLA IN (SELECT CARACTER FROM VORTA.CLAUSULA_IN WHERE CHAVE = 3))) OR
        (:FILTRARPROCEDENCIA = 0))
   AND (((:FILTRARLOTE = 1) AND
         (L.SEQUENCIA IN (SELECT NUMERO FROM VORTA.CLAUSULA_IN WHERE CHAVE = 4))) OR
        (:FILTRARLOTE = 0))
      )x,
       vorta_pec.historico_abertura_camara h
 WHERE h.Id_Historico_Abertura_Camara = nvl(x.Id_Historico_Abertura_Camara,h.Id_Historico_Abertura_Camara)
   and h.id_camara = :id_camara
)t
 GROUP BY t.status1, t.status2
)
