insert into tavro_fin_titulo_receber_hist_bolecode
  ( id_titulo_receber_histbolecode
  , sequencial_titulo_receber
  , data
  , resultado
  , mensagem
  , json_envio
  , json_retorno)
values
  (:id_titulo_receber_histbolecode
  , :sequencial_titulo_receber
  , datetime('now', 'localtime')
  , :resultado
  , :mensagem
  , :json_envio
  , :json_retorno)