select tr.sequencial_titulo_receber
       ,tr.qr_code_copia_cola
       ,tr.qr_code_id_location
       ,tr.qr_code_location
       ,tr.qr_code_id_tx
       ,tr.codigo_banco
       ,decode(tr.sequencial_conta_corrente, null, cc.nome  , ct.nome  ) nome_cedente
       ,decode(tr.sequencial_conta_corrente, null, cc.cidade, ct.cidade) cidade_cedente
       ,decode(tr.sequencial_conta_corrente, null, cc.cep   , ct.cep   ) cep_cedente
       ,decode(tr.sequencial_conta_corrente, null, cc.uf    , ct.uf    ) uf_cedente
       ,pc.qr_code_gerar
       ,pc.qr_code_client_id
       ,pc.qr_code_client_secret
       ,pc.qr_code_caminho_certificado
       ,pc.qr_code_caminho_arq_key
       ,pc.qr_code_chave_pix
       ,pc.id_instrucao_liquida_bolecode
       ,decode(tr.sequencial_conta_corrente, null , cc.sequencial_conta_corrente
             , ct.sequencial_conta_corrente    ) sequencial_conta_corrente
  from tavro_fin.titulo_receber tr,
       tavro_fin.banco b,
       tavro_fin.conta_corrente ct,
       tavro_fin.conta_corrente cc,
       tavro_fin.parametros_cobranca pc
 where tr.sequencial_conta_corrente        = pc.sequencial_conta_corrente
   and tr.id_especie_cobranca              = pc.id_especie_cobranca
   and tr.codigo_banco                     = b.codigo_banco (+)
   and b.sequencial_conta_corrente         = cc.sequencial_conta_corrente (+)
   and tr.sequencial_conta_corrente        = ct.sequencial_conta_corrente (+)
   and tr.codigo_empresa                   = :codigo_empresa
   and tr.qr_code_id_location is not null
   and tr.data_baixa is null
   and tr.data_vencimento >= trunc(sysdate) - 15
   and nvl(pc.qr_code_gerar,0) = 1
   and tr.codigo_banco is not null
   and pc.qr_code_client_id is not null
   and pc.qr_code_client_secret is not null
   and pc.qr_code_caminho_certificado is not null
   and pc.qr_code_caminho_arq_key is not null
   and pc.qr_code_chave_pix is not null