# The steps of the browser checks that answer the material of the answer forms (the sample
# material of BuildAnswerMaterial): right_answers answers every form right, wrong_answers then
# answers eight of them wrong. The hyperlink answer is answered by its linked page.
set(right_answers
  --select "#ID_KXA_S_0001" "東京" --check "#ID_KXA_L_000202 input"
  --check "#ID_KXA_L_000302 input" --check "#ID_KXA_L_000304 input"
  --fill "#ID_KXA_S_0004" "富士山" --fill "#ID_KXA_S_0005" "４"
  --fill "#ID_KXA_S_0007" "たのしかった"
  --click "#ID_KXA_M_000801" --click "#ID_KXA_M_000803"
  --select "#ID_KXA_S_000901" "1" --select "#ID_KXA_S_000902" "2" --select "#ID_KXA_S_000903" "3"
  --select "#ID_KXA_S_001001" "イタリア" --select "#ID_KXA_S_001002" "ローマ"
  --select "#ID_KXA_S_001003" "日本" --select "#ID_KXA_S_001004" "東京"
  --select "#ID_KXA_S_001005" "フランス" --select "#ID_KXA_S_001006" "パリ")
set(wrong_answers
  --select "#ID_KXA_S_0001" "大阪" --check "#ID_KXA_L_000201 input"
  --uncheck "#ID_KXA_L_000304 input" --fill "#ID_KXA_S_0004" "富士" --fill "#ID_KXA_S_0005" "6"
  --click "#ID_KXA_M_000802" --select "#ID_KXA_S_000901" "2"
  --select "#ID_KXA_S_001002" "東京")
