select tavro_fin.processar_liquidacao(:p_id_tit_receber_histbolecode,
                                      :p_codigo_instrucao_cobranca,
                                      :p_sequencial_titulo_receber,
                                      :p_numero_titulo,
                                      :p_sequencial_conta_corrente,
                                      :p_data_credito,
                                      :p_valor_pago,
                                      :p_numero_comprovante,
                                      :p_valor_aberto)
