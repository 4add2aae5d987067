-- Starts vorn-lsp with Neovim's built-in client (0.7 and later) for every buffer of file type
-- vorn: require('vorn.lsp').setup() in init.lua, after adding editors/nvim to 'runtimepath'.
-- Options: cmd (default { 'vorn-lsp' }, found on the PATH).
local M = {}

function M.setup(opts)
  opts = opts or {}
  local cmd = opts.cmd or { 'vorn-lsp' }
  vim.api.nvim_create_autocmd('FileType', {
    pattern = 'vorn',
    callback = function(args)
      local folder = vim.fn.fnamemodify(vim.api.nvim_buf_get_name(args.buf), ':p:h')
      M.client = M.client or vim.lsp.start_client({ name = 'vorn-lsp', cmd = cmd, root_dir = folder })
      if M.client then
        vim.lsp.buf_attach_client(args.buf, M.client)
      end
    end,
  })
end

return M
