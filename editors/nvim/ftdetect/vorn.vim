" Vorn sources: files ending in .vorn.
autocmd BufRead,BufNewFile *.vorn setfiletype vorn
