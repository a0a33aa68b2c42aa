# Script mode: writes OUT, a C++ file holding IN as the byte array NAMESPACE::VAR (any content).
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" n)
math(EXPR size "${n} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(([^,]*,){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUT} "// Generated from ${IN}; do not edit.\nnamespace ${NAMESPACE} {\nextern const char ${VAR}[];\nconst char ${VAR}[] = {\n${bytes}0};\nextern const unsigned long ${VAR}Size;\nconst unsigned long ${VAR}Size = ${size};\n}\n")
