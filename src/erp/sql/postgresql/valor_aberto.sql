select tr.sequencial_titulo_receber
     , tr.numero_titulo
     , tavro_fin.valor_aberto(tr.sequencial_titulo_receber) valor_aberto
  from tavro_fin.titulo_receber  tr
 where tr.sequencial_titulo_receber  = :pSequencialTitulo
   and tr.data_baixa is null
