select tr.sequencial_titulo_receber
       ,tr.qr_code_copia_cola
       ,tr.qr_code_id_location
       ,tr.qr_code_location
       ,tr.qr_code_id_tx
       ,tr.codigo_banco
       ,case when tr.sequencial_conta_corrente is null then cc.nome   else ct.nome   end nome_cedente
       ,case when tr.sequencial_conta_corrente is null then cc.cidade else ct.cidade end cidade_cedente
       ,case when tr.sequencial_conta_corrente is null then cc.cep    else ct.cep    end cep_cedente
       ,case when tr.sequencial_conta_corrente is null then cc.uf     else ct.uf     end uf_cedente
       ,pc.qr_code_gerar
       ,pc.qr_code_client_id
       ,pc.qr_code_client_secret
       ,pc.qr_code_caminho_certificado
       ,pc.qr_code_caminho_arq_key
       ,pc.qr_code_chave_pix
       ,pc.id_instrucao_liquida_bolecode
       ,case when tr.sequencial_conta_corrente is null then cc.sequencial_conta_corrente
             else ct.sequencial_conta_corrente end sequencial_conta_corrente
  from tavro_fin.titulo_receber tr
       join tavro_fin.parametros_cobranca pc
         on tr.sequencial_conta_corrente = pc.sequencial_conta_corrente
        and tr.id_especie_cobranca       = pc.id_especie_cobranca
       left join tavro_fin.banco b
         on tr.codigo_banco = b.codigo_banco
       left join tavro_fin.conta_corrente cc
         on b.sequencial_conta_corrente = cc.sequencial_conta_corrente
       left join tavro_fin.conta_corrente ct
         on tr.sequencial_conta_corrente = ct.sequencial_conta_corrente
 where tr.codigo_empresa                   = cast(:codigo_empresa as integer)
   and tr.qr_code_id_location is not null
   and tr.data_baixa is null
   and tr.data_vencimento >= current_date - 15
   and coalesce(pc.qr_code_gerar, 0) = 1
   and tr.codigo_banco is not null
   and pc.qr_code_client_id is not null
   and pc.qr_code_client_secret is not null
   and pc.qr_code_caminho_certificado is not null
   and pc.qr_code_caminho_arq_key is not null
   and pc.qr_code_chave_pix is not null
