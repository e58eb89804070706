mkdir -p store/06
chmod 777 store
chmod 555 store/06
