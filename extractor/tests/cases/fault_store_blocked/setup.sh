printf "not a folder" > store
