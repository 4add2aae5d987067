-- Drives vorn-lsp through Neovim's built-in client, headless: opens the program given as the
-- file to edit, waits for its diagnostics, asks hover, definition and completion, and writes
-- what came back, a line each, to the file named by $VORN_NVIM_OUT. Started by nvim_test.cc.
local out = {}
local function say(line) table.insert(out, line) end

local function finish()
  vim.fn.writefile(out, os.getenv('VORN_NVIM_OUT'))
  vim.cmd('qall!')
end

local function at(line, character)
  return { textDocument = { uri = vim.uri_from_bufnr(0) }, position = { line = line, character = character } }
end

local function ask(method, params)
  local answers = vim.lsp.buf_request_sync(0, method, params, 10000) or {}
  for _, answer in pairs(answers) do
    if answer.result then return answer.result end
  end
  return nil
end

require('vorn.lsp').setup({ cmd = { os.getenv('VORN_LSP') } })
vim.cmd('filetype on')
vim.cmd('edit ' .. vim.fn.fnameescape(os.getenv('VORN_NVIM_FILE')))
say('filetype ' .. vim.bo.filetype)

vim.wait(15000, function() return #vim.diagnostic.get(0) > 0 end, 50)
for _, d in ipairs(vim.diagnostic.get(0)) do
  say(string.format('diagnostic %d:%d %s', d.lnum, d.col, (d.message:gsub('\n', ' | '))))
end

local hover = ask('textDocument/hover', at(2, 30))
say('hover ' .. (hover and (hover.contents.value:gsub('\n', ' ')) or 'none'))

local definition = ask('textDocument/definition', at(7, 31))
if definition and definition.range then
  say(string.format('definition %d:%d', definition.range.start.line, definition.range.start.character))
else
  say('definition none')
end

local completion = ask('textDocument/completion', at(7, 30))
local labels = {}
for _, item in ipairs(completion and completion.items or {}) do table.insert(labels, item.label) end
say('completion ' .. table.concat(labels, ' '))
finish()
