# Writes manifest.json beside the page: the uncompressed sizes of the files the page downloads.
file(SIZE "${PAGE}/precinct.wasm" wasm)
file(SIZE "${PAGE}/precinct.data" data)
file(WRITE "${PAGE}/manifest.json" "{\"wasm\": ${wasm}, \"data\": ${data}}\n")
