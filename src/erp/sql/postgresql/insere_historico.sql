insert into tavro_fin.titulo_receber_hist_bolecode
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
  , localtimestamp
  , :resultado
  , :mensagem
  , :json_envio
  , :json_retorno)
