select tr.sequencial_titulo_receber
     , tr.numero_titulo
     , (select va.valor_aberto from tavro_fin_valor_aberto va
         where va.sequencial_titulo_receber = tr.sequencial_titulo_receber) valor_aberto
  from tavro_fin_titulo_receber  tr
 where tr.sequencial_titulo_receber  = :pSequencialTitulo
   and tr.data_baixa is null