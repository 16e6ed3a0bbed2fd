select sal, hash, iteracoes
  from tavro_usuario
 where nome = :nome